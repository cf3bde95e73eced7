/*
 * Checks that a right-justified line pads its text with blanks on the left in the record alone,
 * and that a record read back keeps those blanks.
 */
#include "fields/right_input_line.h"

#include "fields/field_scenario.h"

namespace {

TEST(RightInputLineTest, TheRecordGetsTheTextRightJustified) {
    const struct {
        const char* Typed;
        int MaxLen;
        const char* Stored;
    } cases[] = {
        {"42", 6, "    42"}, {"123", 6, "   123"}, {"123456", 6, "123456"},
        {"", 6, "      "},   {" 7 ", 6, "    7 "}, {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TRightInputLine line(TRect(0, 0, 8, 1), c.MaxLen);
        line.Data = c.Typed;
        unsigned char rec[8];
        std::memset(rec, 0xEE, sizeof rec);
        // A length byte precedes MaxLen characters, so the longest case fills 7 of the 8 bytes and
        // leaves rec[7] to show a write past the field.
        ASSERT_EQ(line.DataSize(), static_cast<std::size_t>(c.MaxLen) + 1);
        line.GetData(rec);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), rec[0]), c.Stored);
        EXPECT_EQ(line.Data, c.Typed) << "the text shown stays as typed";
        // Nothing is written past the field.
        EXPECT_EQ(rec[c.MaxLen + 1], 0xEE);
    }
}

TEST(RightInputLineTest, AStoredTextComesBackWithItsBlanks) {
    TRightInputLine line(TRect(0, 0, 8, 1), 6);
    const unsigned char rec[7] = {6, ' ', ' ', ' ', ' ', '4', '2'};
    line.SetData(rec);
    EXPECT_EQ(line.Data, "    42");
}

} // namespace
