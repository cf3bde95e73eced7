// Whatever is typed into a date or an amount line, the line's text and its
// record field stay within MaxLen, a second GetData changes nothing, and a
// text that Valid accepts is stored in the stored form. Without a program
// the lines' messages are not shown, so Valid runs plainly here.
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "util/str_util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string RecordOf(TInputLine& line) {
    unsigned char rec[256] = {};
    line.GetData(rec);
    EXPECT_LE(rec[0], line.MaxLen);
    return std::string(reinterpret_cast<const char*>(rec + 1), rec[0]);
}

// Texts of up to maxLen characters drawn from the characters that matter,
// from a fixed seed so that a failure repeats.
template <class F> void ForTypedTexts(std::string_view alphabet, int maxLen, F check) {
    std::mt19937 random(1992);
    for (int i = 0; i < 4000; ++i) {
        const int len = std::uniform_int_distribution<int>(0, maxLen)(random);
        std::string text;
        for (int k = 0; k < len; ++k)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                               1)(random)];
        check(text);
    }
}

TEST(TypedTextTest, DateLines) {
    for (const int maxLen : {10, 8}) {
        ForTypedTexts("0123456789//-. x", maxLen, [&](const std::string& typed) {
            SCOPED_TRACE(typed);
            TDateInputLine line(TRect(0, 0, 14, 1), maxLen, 1992, 7);
            line.Data = typed;
            const bool accepted = line.Valid(cmOK);
            ASSERT_LE(line.Data.size(), static_cast<std::size_t>(maxLen));
            const std::string stored = RecordOf(line);
            EXPECT_EQ(line.Data, stored);
            EXPECT_EQ(RecordOf(line), stored);
            if (accepted) {
                EXPECT_EQ(Before(stored, "/").size(), 4u) << "stored year first";
            }
        });
    }
}

TEST(TypedTextTest, AmountLines) {
    for (const int maxLen : {12, 6}) {
        ForTypedTexts("0123456789,,..-x ", maxLen, [&](const std::string& typed) {
            SCOPED_TRACE(typed);
            TDollarInputLine line(TRect(0, 0, 14, 1), maxLen, -1e9, 1e9);
            line.Data = typed;
            const bool accepted = line.Valid(cmOK);
            ASSERT_LE(line.Data.size(), static_cast<std::size_t>(maxLen));
            const std::string checked = line.Data;
            const std::string stored = RecordOf(line);
            EXPECT_EQ(RecordOf(line), stored);
            if (accepted) {
                std::string bare = stored;
                std::erase(bare, ',');
                EXPECT_EQ(stored, DollarStr(bare).Str()) << "stored as money text";
                EXPECT_EQ(Dollar(stored), Dollar(checked));
            }
        });
    }
}

} // namespace
