#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The choices of Options, Mouse and Options, Colors that last from one run
// to the next. A setting left out keeps the program's own.
struct TSettings {
    std::optional<std::uint16_t> DoubleClick;
    std::optional<bool> ReverseButtons;
    // One palette for each screen mode: colour, black and white, monochrome.
    std::optional<std::vector<std::uint8_t>> Palettes[3];

    friend bool operator==(const TSettings&, const TSettings&) = default;
};

// The line (counted from 1) that made a settings text unusable, and why.
struct TSettingsError {
    int Line = 0;
    std::string Reason;
};

// Reads the text of a settings file: "key = value" lines, blank lines and
// lines that begin with '#'. Any line that is none of these, a key that is
// not known or given twice, or a value out of its range refuses the whole
// text: false, with settings untouched and error saying where. A palette must
// have paletteSize two-digit hex bytes.
bool ParseSettings(std::string_view text, std::size_t paletteSize, TSettings& settings,
                   TSettingsError& error);

// The text of a settings file that holds the settings given, and no others.
std::string FormatSettings(const TSettings& settings);

// The settings file of a run: its name (empty when there is none) and what
// the run holds for it, read at start, changed by the dialogs and written
// whole at each change.
class TSettingsFile {
public:
    explicit TSettingsFile(std::string name) : Name(std::move(name)) {}

    // Reads the file into Settings. A missing file, or none, leaves them
    // empty with nothing to say; a damaged or unreadable one leaves them
    // empty and gives the message that tells the user so.
    std::string Load(std::size_t paletteSize);
    // Writes Settings, making the missing directories; empty when written or
    // when there is no file, otherwise the message with the system's reason.
    std::string Save() const;

    const std::string& FileName() const { return Name; }

    TSettings Settings;

private:
    std::string Name;
};
