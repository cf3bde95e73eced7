/*
 * Shows printed output in a scrolling window and lets the user search it or send it to a port. The
 * viewer keeps two forms of the report: the merged lines, with a rule before each page, serve
 * drawing and searching, while the untouched bytes serve printing. Keys are turned into commands,
 * so both reach the same actions in HandleEvent. Match and MatchLength link searching to drawing:
 * FindNext sets them, ShowMatch scrolls to them and Draw highlights them, with a Match.Y of -1
 * meaning no match.
 */
#include "reports/report_window.h"

#include "database/receipt.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "printer/printer.h"
#include "reports/report_dialog.h"
#include "reports/report_run.h"
#include "ui/controls/button.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/commands.h"
#include "ui/core/draw_buffer.h"
#include "ui/core/keys.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "util/str_util.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int FindWidth = 60;

// Where text begins in line at from or after, letter case aside; -1 when
// it does not.
int FindIn(const TReportLine& line, std::string_view text, int from) {
    const std::string row = ReportLineText(line);
    // Adding to x, rather than subtracting the text's size from the row's, keeps the unsigned sum
    // from wrapping when the text is longer than the row. In a row of 8, a text of 2 is last tried
    // at 6.
    for (std::size_t x = static_cast<std::size_t>(std::max(from, 0)); x + text.size() <= row.size();
         ++x)
        if (EqualIgnoringCase(std::string_view(row).substr(x, text.size()), text))
            return static_cast<int>(x);
    return -1;
}

TReportLine RuleLine(std::size_t page) {
    TReportLine rule;
    for (const char c : PageRule(page))
        rule.push_back({c, false});
    return rule;
}

// The columns up to the last one that shows anything.
std::size_t ShownWidth(const TReportLine& line) {
    // An underlined blank counts as shown, so a ruled line made of underlined blanks can still be
    // scrolled to its end.
    std::size_t n = line.size();
    while (n > 0 && line[n - 1].Ch == ' ' && !line[n - 1].Under)
        --n;
    return n;
}

// A small dialog of the window, centred, with the window's help.
TDialog* SmallDialog(int width, int height, std::string_view title) {
    auto* d = new TDialog(TRect(0, 0, width, height), title);
    d->Options |= ofCentered;
    d->HelpCtx = hcReportWindow;
    return d;
}

// The colour pair with foreground and background exchanged.
std::uint8_t Reversed(std::uint8_t attr) {
    // The two halves of the byte change places: 0x17 becomes 0x71, the cast dropping the bits
    // shifted past eight.
    return static_cast<std::uint8_t>((attr << 4) | (attr >> 4));
}

} // namespace

TReportViewer::TReportViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                             std::string printerBytes)
    : TScroller(bounds, hScrollBar, vScrollBar), Bytes(std::move(printerBytes)) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    HelpCtx = hcReportWindow;
    // Reads the member Bytes, since the parameter has already been moved from.
    TReportPages pages = MergePrinterBytes(Bytes);
    Lines.reserve(pages.Lines.size() + pages.Pages());
    std::size_t width = 0;
    for (std::size_t p = 0; p < pages.Pages(); ++p) {
        Lines.push_back(RuleLine(p + 1));
        for (std::size_t i = pages.PageStart[p]; i < pages.PageEnd(p); ++i) {
            // The width has to be measured before the next statement moves the line away.
            width = std::max(width, ShownWidth(pages.Lines[i]));
            Lines.push_back(std::move(pages.Lines[i]));
        }
    }
    // The rules are as wide as paper and need no scrolling of their own.
    SetLimit(static_cast<int>(width), static_cast<int>(Lines.size()));
}

void TReportViewer::Draw() {
    const std::uint8_t normal = MapColor(1);
    const std::uint8_t underlined = MapColor(2);
    const std::uint8_t found = Reversed(normal);
    TDrawBuffer b;
    for (int row = 0; row < Size.Y; ++row) {
        b.MoveChar(0, ' ', normal, Size.X);
        const int y = Delta.Y + row;
        if (y < Rows()) {
            const TReportLine& line = Lines[static_cast<std::size_t>(y)];
            // Negative when the view is scrolled past the end of a short line, as with 20 cells
            // and Delta.X 30; the loop then draws nothing and the row stays blank.
            const int end = std::min(Size.X, static_cast<int>(line.size()) - Delta.X);
            for (int x = 0; x < end; ++x) {
                const TReportCell& c = line[static_cast<std::size_t>(Delta.X + x)];
                b.PutChar(x, static_cast<std::uint8_t>(c.Ch == '\0' ? ' ' : c.Ch));
                if (c.Under)
                    b.PutAttribute(x, underlined);
            }
            // Painted after the text so that it overrides an underline, and clipped to the view: a
            // match at column 75, 10 long, with Delta.X 10 and 70 columns, colours only 65 to 69.
            if (y == Match.Y)
                for (int x = std::max(0, Match.X - Delta.X);
                     x < std::min(Size.X, Match.X + MatchLength - Delta.X); ++x)
                    b.PutAttribute(x, found);
        }
        WriteLine(0, row, Size.X, 1, b);
    }
}

bool TReportViewer::FindNext(std::string_view text) {
    // With no lines, the clamp below would have its limits reversed and the remainder by Rows()
    // would divide by zero.
    if (text.empty() || Lines.empty())
        return false;
    // This comparison minds letter case, though the search does not: the same word typed in other
    // capitals starts again from the top row shown.
    const bool again = Match.Y >= 0 && text == Sought;
    // Find(Sought) passes a view of this very string, so a full copy is made before the assignment
    // changes it.
    Sought = std::string(text);
    const int startRow = again ? Match.Y : std::clamp(Delta.Y, 0, Rows() - 1);
    const int startCol = again ? Match.X + 1 : 0;
    // Once round the report, ending on the row it began on.
    for (int k = 0; k <= Rows(); ++k) {
        // With 10 rows and a start at 8 the rows go 8, 9, 0 to 7 and 8 again. The last pass begins
        // at column 0, so it finds text left of the starting column, or the same match when it is
        // the only one.
        const int row = (startRow + k) % Rows();
        const int x = FindIn(Lines[static_cast<std::size_t>(row)], text, k == 0 ? startCol : 0);
        if (x >= 0) {
            Match = {x, row};
            MatchLength = static_cast<int>(text.size());
            ShowMatch();
            return true;
        }
    }
    Match = {-1, -1};
    DrawView();
    return false;
}

void TReportViewer::Find(const std::string& text) {
    if (!FindNext(text))
        MessageBox("\x03" + text + " is not in the report.", mfInformation | mfOKButton);
}

// Scrolls no more than needed sideways: in a view 78 wide at Delta.X 0, a match at column 90 of
// length 5 gives 90 + 5 - 78 = 17. A row out of view is brought to the top.
void TReportViewer::ShowMatch() {
    TPoint d = Delta;
    if (Match.Y < d.Y || Match.Y >= d.Y + Size.Y)
        d.Y = Match.Y;
    if (Match.X < d.X)
        d.X = Match.X;
    else if (Match.X + MatchLength > d.X + Size.X)
        d.X = Match.X + MatchLength - Size.X;
    ScrollTo(d.X, d.Y);
    // The match may have moved without any scrolling, so the view is redrawn in either case.
    DrawView();
}

void TReportViewer::AskFind() {
    if (!Application)
        return;
    TDialog* d = SmallDialog(44, 8, "Find");
    auto* line = new TInputLine(TRect(3, 3, 41, 4), FindWidth);
    d->Insert(line);
    d->Insert(new TLabel(TRect(2, 2, 41, 3), "~T~ext to find", line));
    d->Insert(new TButton(TRect(10, 5, 20, 7), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(23, 5, 33, 7), "Cancel", cmCancel, bfNormal));
    line->Select();
    std::uint8_t data[FindWidth + 1] = {};
    // Offers the last text again, so OK alone repeats that search from the top row shown.
    SetFieldText(data, Sought);
    if (Application->ExecuteDialog(d, data) == cmCancel)
        return;
    const std::string text(FieldText(data));
    if (text.empty())
        return;
    Match = {-1, -1}; // a search asked for anew starts from the top row shown
    Find(text);
}

void TReportViewer::AskPrint() {
    if (!Application)
        return;
    TDialog* d = SmallDialog(32, 9, "Print Report");
    InsertPrinterChoice(*d, TRect(3, 3, 15, 6), false);
    d->Insert(new TButton(TRect(18, 2, 28, 4), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(18, 5, 28, 7), "Cancel", cmCancel, bfNormal));
    TWordField port;
    if (Application->ExecuteDialog(d, &port) == cmCancel)
        return;
    // Sends the bytes as they were received, not Lines, so the page rules added for the screen
    // never reach the paper.
    PrintToPort(port.Get(), [&](TPrinter& printer) { printer.Write(Bytes.data(), Bytes.size()); });
}

void TReportViewer::HandleEvent(TEvent& event) {
    // The scroller goes first; an event it has cleared matches neither test below and leaves
    // command 0.
    TScroller::HandleEvent(event);
    std::uint16_t command = 0;
    if (event.What == evKeyDown) {
        switch (event.KeyCode) {
        case kbCtrlF:
            command = cmReportFind;
            break;
        case kbCtrlL:
            command = cmReportFindNext;
            break;
        case kbCtrlP:
            command = cmReportPrint;
            break;
        case kbEsc:
            ClearEvent(event);
            // Closing destroys this viewer along with its window, so the command is queued rather
            // than carried out inside the viewer's own handler.
            PutEvent(TEvent::Message(evCommand, cmClose));
            return;
        default:
            if (event.CharCode() == '/')
                command = cmReportFind;
            else if (event.CharCode() == 'n')
                command = cmReportFindNext;
            break;
        }
    } else if (event.What == evCommand) {
        command = event.Command;
    }
    switch (command) {
    case cmReportFind:
        ClearEvent(event);
        AskFind();
        break;
    case cmReportFindNext:
        ClearEvent(event);
        if (Sought.empty())
            AskFind();
        else
            Find(Sought);
        break;
    case cmReportPrint:
        ClearEvent(event);
        AskPrint();
        break;
    default:
        break;
    }
}

TReportWindow::TReportWindow(const std::string& title, std::string printerBytes)
    : TWindow(Desktop ? Desktop->GetExtent() : TRect(0, 0, 80, 23), title, wnNoNumber) {
    HelpCtx = hcReportWindow;
    TRect r = GetExtent();
    // Leaves the frame free, where the scroll bars also sit: a window of 80 by 23 gives a viewer
    // of 78 by 21.
    r.Grow(-1, -1);
    TScrollBar* hBar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* vBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = new TReportViewer(r, hBar, vBar, std::move(printerBytes));
    Insert(Viewer);
}

void OpenReportWindow(const std::string& title, std::string printerBytes) {
    if (Application)
        Application->InsertWindow(new TReportWindow(title, std::move(printerBytes)));
}
