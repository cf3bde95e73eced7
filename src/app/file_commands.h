#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDialog;

// File, Open: the file dialog for "*.RCT", then the chosen data file in a
// list window, after every window on the desktop has closed.
void OpenListFile();
// File, Change directory: the change-directory dialog, which makes the
// chosen directory the current one.
void ChangeDirectory();
// File, New: the "Create Fiscal Year File" dialog, then a new data file for
// that business and fiscal year in the current directory. No window opens.
void CreateFiscalYearFile();

// The name of the data file of a business's fiscal year: two initials of
// the name, the year and the first month (1 to 12), and ".RCT"; Acme Tools
// from July 1992 is AT199207.RCT. An initial that is not a letter or a
// digit becomes X, so the name always stays in the directory it is made for.
std::string FiscalYearFileName(std::string_view businessName, int year, int month);

// The data record of the "Create Fiscal Year File" dialog.
#pragma pack(push, 1)
struct TNewFileRec {
    std::int32_t Year;
    std::uint16_t Month; // 0 for January
    std::uint8_t BusinessName[1 + 80];
};
#pragma pack(pop)
static_assert(sizeof(TNewFileRec) == 4 + 2 + 81);

// Writes the new data file name for a business's fiscal year whole or not at
// all: under name.$$$ beside it, created afresh and never through a link,
// synced, then given the name with a second link, which never replaces a
// file that took the name meanwhile, and the folder synced. False when it
// was not made: exists tells that the name was taken; otherwise report was
// told of the first failure (a stream error code and the system's error).
bool CreateDataFile(const std::string& name, std::string_view businessName, std::uint16_t year,
                    std::uint16_t month, const std::function<void(int code, int info)>& report,
                    bool& exists);

// Whether the fiscal year from month (1 to 12) of year ends by 12/31/9999,
// the last day a stored date can name.
bool FiscalYearEndsInTime(int year, int month);

// The "Create Fiscal Year File" dialog, whose fields check the year, the
// month and the business name, and which refuses on its year line a fiscal
// year that does not end in time.
TDialog* NewFileDialog();
