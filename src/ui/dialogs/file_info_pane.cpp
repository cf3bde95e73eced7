#include "ui/dialogs/file_info_pane.h"

#include "ui/dialogs/file_dialog_commands.h"

#include <cstdio>
#include <string>

namespace {

// Entry 30 of the dialog palette: the information pane.
const TPalette InfoPanePalette{30};

constexpr const char* MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Mar  7, 1992  14:05"; empty for a time the system did not give.
std::string DateText(const TSearchRec& r) {
    if (r.Month < 1 || r.Month > 12)
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %2d, %04d  %02d:%02d", MonthNames[r.Month - 1], r.Day,
                  r.Year, r.Hour, r.Minute);
    return buf;
}

} // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { EventMask |= evBroadcast; }

const TPalette* TFileInfoPane::GetPalette() const { return &InfoPanePalette; }

void TFileInfoPane::Draw() {
    const std::uint8_t color = MapColor(1);
    const int room = std::max(0, Size.X - 2);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', color, Size.X);
        if (Entry && y == 0) {
            // A path too long for the line keeps its end, the name.
            std::string path = Entry->Path;
            if (static_cast<int>(path.size()) > room && room > 2)
                path = ".." + path.substr(path.size() - static_cast<std::size_t>(room - 2));
            b.MoveStr(1, path.substr(0, static_cast<std::size_t>(room)), color);
        } else if (Entry && y == 1) {
            // The date at the right end, the size right-aligned before it,
            // the name in what is left.
            const std::string date = DateText(*Entry);
            const std::string size =
                Entry->Directory ? std::string("Directory") : std::to_string(Entry->Size);
            const int dateX = Size.X - 1 - static_cast<int>(date.size());
            const int sizeEnd = dateX - 2;
            const int sizeX = sizeEnd - static_cast<int>(size.size());
            const int nameRoom = std::max(0, sizeX - 2);
            b.MoveStr(1, Entry->Name.substr(0, static_cast<std::size_t>(nameRoom)), color);
            if (sizeX > 1)
                b.MoveStr(sizeX, size, color);
            if (dateX > 1)
                b.MoveStr(dateX, date, color);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmFileFocused) {
        if (event.InfoPtr)
            Entry = *static_cast<const TSearchRec*>(event.InfoPtr);
        else
            Entry.reset();
        DrawView();
    }
}
