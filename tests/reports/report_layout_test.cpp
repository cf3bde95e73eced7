#include "reports/report_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

int Sign(auto order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

// Texts that differ in each place, in length, by a zero byte and by bytes
// with the high bit set, as stored dates and accounts may.
const std::vector<std::string> Texts = {
    "",
    "1",
    "1992/07/01",
    "1992/07/1",
    "1992/07/01\x01",
    "1993/01/01",
    "1992/07/0",
    "     1",
    "    12",
    "   100",
    std::string("a\0", 2),
    "a",
    "\x82",
    "\xFF\xFF",
    "1234567",
    "12345678",
    "123456789",
    "1234567812345678",
    "123456781234567",
    "1234567\x80",
    "A",
};

TEST(ShortTextTest, OrdersAsTheTextsDo) {
    for (const std::string& a : Texts)
        for (const std::string& b : Texts)
            EXPECT_EQ(Sign(TShortText(a) <=> TShortText(b)), Sign(std::string_view(a).compare(b)))
                << '"' << a << "\" \"" << b << '"';
}

TEST(ShortTextTest, AStoredFieldCountsOnlyTheBytesItsLengthHolds) {
    for (const std::string& text : Texts) {
        if (text.size() > 10)
            continue;
        // Whatever follows the text in the field, and a length past the field.
        for (const std::uint8_t after : {0x00, 0x39, 0xFF}) {
            std::uint8_t field[11];
            std::fill(std::begin(field), std::end(field), after);
            field[0] = static_cast<std::uint8_t>(text.size());
            std::copy(text.begin(), text.end(), field + 1);
            EXPECT_EQ(TShortText(field) <=> TShortText(text), std::strong_ordering::equal) << text;
        }
    }
    std::uint8_t full[11] = {200, '1', '9', '9', '2', '/', '0', '7', '/', '0', '1'};
    EXPECT_EQ(TShortText(full) <=> TShortText("1992/07/01"), std::strong_ordering::equal);
}

} // namespace
