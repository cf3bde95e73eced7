#include "util/report_pages.h"

#include "platform/cp437.h"

namespace {

constexpr char RuleChar = '\xC4'; // ─
constexpr std::size_t LineRoom = 96;

// One strike of the print head at col, over whatever an earlier pass left.
void Strike(TReportLine& line, std::size_t col, char ch) {
    if (col == line.size()) {
        // Past the end the paper is blank, which any character just fills.
        // Room for a report's line comes at once: a year's journal has tens
        // of thousands of lines.
        if (line.capacity() == 0)
            line.reserve(LineRoom);
        line.push_back({ch, false});
        return;
    }
    TReportCell& c = line[col];
    if (ch == ' ')
        return;
    if (ch == '_') {
        if (c.Ch == ' ')
            c.Ch = '_';
        else if (c.Ch != '_')
            c.Under = true;
        return;
    }
    if (c.Ch == '_' && !c.Under)
        c.Under = true;
    c.Ch = ch;
}

bool AllBlank(const TReportPages& r, std::size_t from) {
    for (std::size_t i = from; i < r.Lines.size(); ++i)
        if (!r.Lines[i].empty())
            return false;
    return true;
}

} // namespace

TReportPages MergePrinterBytes(std::string_view bytes) {
    TReportPages r;
    r.PageStart.push_back(0);
    TReportLine line;
    std::size_t col = 0;
    bool begun = false; // bytes since the last line end
    auto endLine = [&] {
        r.Lines.push_back(std::move(line));
        line.clear();
        col = 0;
        begun = false;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        switch (b) {
        case '\r':
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                endLine();
            } else {
                col = 0;
                begun = true;
            }
            break;
        case '\n':
            endLine();
            break;
        case '\f':
            // What the line held before the feed stays on the page it ends.
            if (begun)
                endLine();
            r.PageStart.push_back(r.Lines.size());
            break;
        default:
            Strike(line, col++, b);
            begun = true;
            break;
        }
    }
    if (begun)
        endLine();
    // The blank line after the last feed is the paper coming out.
    if (r.PageStart.size() > 1 && AllBlank(r, r.PageStart.back())) {
        r.Lines.resize(r.PageStart.back());
        r.PageStart.pop_back();
    }
    return r;
}

std::string PageRule(std::size_t page, std::size_t width) {
    std::string rule(4, RuleChar);
    rule += " Page " + std::to_string(page) + " ";
    if (rule.size() < width)
        rule.append(width - rule.size(), RuleChar);
    return rule;
}

std::string ReportLineText(const TReportLine& line) {
    std::string text;
    text.reserve(line.size());
    for (const TReportCell& c : line)
        text += c.Ch;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string ReportText(const TReportPages& pages) {
    std::string out;
    out.reserve(pages.Lines.size() * 64);
    for (std::size_t p = 0; p < pages.Pages(); ++p) {
        if (p > 0) {
            AppendCp437AsUtf8(out, PageRule(p + 1));
            out += '\n';
        }
        for (std::size_t i = pages.PageStart[p]; i < pages.PageEnd(p); ++i) {
            AppendCp437AsUtf8(out, ReportLineText(pages.Lines[i]));
            out += '\n';
        }
    }
    return out;
}
