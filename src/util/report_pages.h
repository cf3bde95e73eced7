#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A report as a screen shows it: the printer's bytes (lines ending in CR
// LF, a bare CR that goes back over the line to strike it again, a form
// feed before each page) merged into pages of cells. The report window and
// the command line's text both read a report through this one merge.

// One place on a line: a code page 437 character, and whether an underscore
// was struck over it.
struct TReportCell {
    char Ch = ' ';
    bool Under = false;
};
using TReportLine = std::vector<TReportCell>;

struct TReportPages {
    std::vector<TReportLine> Lines;
    // The first line of each page; there is always at least one page.
    std::vector<std::size_t> PageStart;

    std::size_t Pages() const { return PageStart.size(); }
    // The lines of page (from 0) are [PageStart[page], PageEnd(page)).
    std::size_t PageEnd(std::size_t page) const {
        return page + 1 < PageStart.size() ? PageStart[page + 1] : Lines.size();
    }
};

// Merges printer bytes cell by cell. A blank strikes nothing; an
// underscore over a blank is an underscore, over a character it underlines
// the character; a character over an underscore is that character
// underlined. The line end and the form feed that end a report are the
// paper coming out, not a page of their own.
TReportPages MergePrinterBytes(std::string_view bytes);

// The line that marks a page, in code page 437: a rule with the page
// number (from 1), width columns long.
std::string PageRule(std::size_t page, std::size_t width = 80);

// The characters of a line in code page 437, its blanks at the end dropped.
std::string ReportLineText(const TReportLine& line);

// The report as UTF-8 text for a person: LF line ends, the page rule
// between pages, no control characters.
std::string ReportText(const TReportPages& pages);
