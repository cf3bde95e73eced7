#include "util/report_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The pages as one text to compare: a line of "--" before each page, an
// underlined character in braces.
std::string Shown(const TReportPages& pages) {
    std::string out;
    for (std::size_t p = 0; p < pages.Pages(); ++p) {
        out += "--\n";
        for (std::size_t i = pages.PageStart[p]; i < pages.PageEnd(p); ++i) {
            for (const TReportCell& c : pages.Lines[i]) {
                if (c.Under)
                    out += std::string("{") + c.Ch + "}";
                else
                    out += c.Ch;
            }
            out += "\n";
        }
    }
    return out;
}

TEST(ReportPagesTest, MergesPrinterBytesIntoPagesOfCells) {
    const struct {
        std::string_view Name;
        std::string_view Bytes;
        std::string_view Pages;
    } cases[] = {
        {"lines", "a\r\nb\r\n", "--\na\nb\n"},
        {"no input", "", "--\n"},
        {"a bare LF ends a line too", "a\nb", "--\na\nb\n"},
        {"blank lines stay", "a\r\n\r\nb\r\n", "--\na\n\nb\n"},
        // The cash report's underline: a bare CR, then underscores under
        // the amount and past it.
        {"underscores over characters and blanks", "ab  \r______\r\n", "--\n{a}{b}____\n"},
        {"characters over underscores", "____\rab\r\n", "--\n{a}{b}__\n"},
        {"blanks strike nothing", "a c\r b \r\n", "--\nabc\n"},
        {"two underlines of one line", "x  12  34\r   __  __\r\n", "--\nx  {1}{2}  {3}{4}\n"},
        {"a line of underscores alone", "Date _____\r\n", "--\nDate _____\n"},
        // The writer's feed comes before the headers of the next page, and
        // its last one with a line end after the report.
        {"pages, the closing feed no page", "x\r\n\fy\r\n\f\r\n", "--\nx\n--\ny\n"},
        {"one page and the closing feed", "x\r\n\f\r\n", "--\nx\n"},
        {"a feed within a line", "ab\fcd\r\n", "--\nab\n--\ncd\n"},
        {"a page of blank lines before more", "x\r\n\f\r\n\fy\r\n", "--\nx\n--\n\n--\ny\n"},
        {"code page 437 kept", "Caf\x82\r\n", "--\nCaf\x82\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Shown(MergePrinterBytes(c.Bytes)), c.Pages);
    }
}

TEST(ReportPagesTest, PageRuleNumbersThePageAcrossTheWidth) {
    const std::string rule = PageRule(12);
    EXPECT_EQ(rule.size(), 80u);
    EXPECT_EQ(rule.substr(0, 13), "\xC4\xC4\xC4\xC4 Page 12 ");
    EXPECT_EQ(rule.find_first_not_of('\xC4', 13), std::string::npos);
    EXPECT_EQ(PageRule(3, 5), "\xC4\xC4\xC4\xC4 Page 3 ");
}

// Text for a terminal: no CR, no form feed, the merged underline, UTF-8,
// and the rule between pages only.
TEST(ReportPagesTest, ReportTextIsPlainUtf8WithARuleBetweenPages) {
    const std::string rule = "──── Page 2 " + [] {
        std::string fill;
        for (int i = 0; i < 80 - 12; ++i)
            fill += "─";
        return fill;
    }();
    const struct {
        std::string_view Name;
        std::string_view Bytes;
        std::string Text;
    } cases[] = {
        {"one page", "a\r\n\r\nb   \r\n\f\r\n", "a\n\nb\n"},
        {"pages", "x\r\n\fy\r\n\f\r\n", "x\n" + rule + "\ny\n"},
        {"underlines merged", "   1.00\r   ______\r\n", "   1.00__\n"},
        {"accented names", "Ren\x82 M\x81ller\r\n", "René Müller\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = ReportText(MergePrinterBytes(c.Bytes));
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(text.find_first_of("\r\f"), std::string::npos);
    }
}

} // namespace
