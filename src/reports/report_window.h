#pragma once

#include "ui/controls/scroller.h"
#include "ui/views/window.h"
#include "util/report_pages.h"

#include <string>
#include <vector>

// A report on the screen: the printer's bytes merged into lines, each page
// below a rule that numbers it, underlines drawn as the paper has them.
// Arrows, PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, the wheel and the bars scroll;
// Ctrl-F (or /) asks for text to find and Ctrl-L (or n) finds it again;
// Ctrl-P prints the report to a port; Esc closes the window.
class TReportViewer : public TScroller {
public:
    TReportViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                  std::string printerBytes);

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    // Finds the text after the match shown, or from the top row shown when
    // there is none, going on from the start at the end; false when the
    // report does not hold it. Letter case does not count.
    bool FindNext(std::string_view text);
    // Asks for the text to find, then finds it.
    void AskFind();
    // Asks for a port and prints the report to it.
    void AskPrint();

    int Rows() const { return static_cast<int>(Lines.size()); }
    const std::string& PrinterBytes() const { return Bytes; }

private:
    // FindNext, and a message when the report does not hold the text.
    void Find(const std::string& text);
    void ShowMatch();

    std::string Bytes;
    std::vector<TReportLine> Lines; // the rule of each page, then its lines
    std::string Sought;
    TPoint Match{-1, -1};
    int MatchLength = 0;
};

class TReportWindow : public TWindow {
public:
    // A window over the desktop, or 80 by 23 without one.
    TReportWindow(const std::string& title, std::string printerBytes);

    TReportViewer* Viewer;
};

// Opens a report window on the desktop.
void OpenReportWindow(const std::string& title, std::string printerBytes);
