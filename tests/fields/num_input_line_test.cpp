/*
 * Drives a number line through its three exchanges: Valid under a dialog command, GetData into a
 * 32-bit number, and SetData back to text. Build puts a fresh line into a fresh dialog and leaves
 * it in Line, so it has to run before Value, which reads through that pointer. Valid may rewrite
 * an empty text, while GetData leaves the text alone.
 */
#include "fields/num_input_line.h"

#include "fields/field_scenario.h"

#include <limits>

namespace {

// The fiscal-year field of a new data file.
struct NumInputLineTest : FieldScenario {
    TNumInputLine* Line = nullptr;

    TNumInputLine* Build(std::string_view text, int maxLen = 5) {
        return Line = Place(new TNumInputLine(TRect(2, 4, 10, 5), maxLen, 1900, 9999), text);
    }
    std::int32_t Value() {
        // No case expects -1, so a GetData that wrote nothing would be noticed.
        std::int32_t v = -1;
        EXPECT_EQ(Line->DataSize(), sizeof v);
        Line->GetData(&v);
        return v;
    }
};

TEST_F(NumInputLineTest, ValidChecksTheLimits) {
    // An empty text becomes 0, which then fails the lower limit. Leading blanks are skipped but a
    // trailing one makes the text no number, and $ starts hexadecimal: $7C8 is 7 * 256 + 200 =
    // 1992.
    const struct {
        const char* Typed;
        bool Accepted;
        const char* Shown;
    } cases[] = {
        {"1900", true, "1900"},    {"9999", true, "9999"}, {"1899", false, "1899"},
        {"10000", false, "10000"}, {"", false, "0"},       {"  1992", true, "  1992"},
        {"1992 ", false, "1992 "}, {"$7C8", true, "$7C8"}, {"19x2", false, "19x2"},
        {"-1992", false, "-1992"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed, 6);
        const TOutcome out = Check(*Line);
        EXPECT_EQ(out.Result, c.Accepted);
        EXPECT_EQ(out.Message, c.Accepted ? "" : "Number must be from 1900 to 9999.");
        EXPECT_EQ(out.Data, c.Shown);
        EXPECT_EQ(out.Focused, !c.Accepted);
        if (!c.Accepted) {
            EXPECT_TRUE(out.AllSelected);
        }
    }
    // Limits of either sign are written as numbers.
    Line = Place(new TNumInputLine(TRect(2, 4, 10, 5), 5, -5, 5), "6");
    EXPECT_EQ(Check(*Line).Message, "Number must be from -5 to 5.");
}

TEST_F(NumInputLineTest, CancelNeverChecks) {
    for (const std::uint16_t command : {cmCancel, cmValid}) {
        // Under cmOK the empty text would turn into 0; here it stays empty.
        Build("");
        const TOutcome out = Check(*Line, command);
        EXPECT_TRUE(out.Result);
        EXPECT_EQ(out.Message, "");
        EXPECT_EQ(out.Data, "");
    }
}

TEST_F(NumInputLineTest, TheDataIsTheNumber) {
    const struct {
        const char* Typed;
        std::int32_t Value;
    } cases[] = {
        {"1992", 1992}, {"  -7", -7}, {"$FF", 255}, {"abc", 0}, {"12 ", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        EXPECT_EQ(Value(), c.Value);
        EXPECT_EQ(Line->Data, c.Typed) << "the text is left alone";
    }
}

TEST_F(NumInputLineTest, SetDataWritesTheNumberAndCutsWhatTheLineCannotHold) {
    // The text is cut from the right: -2147483648 in four characters leaves -214. Eleven
    // characters hold any 32-bit number, a sign and ten digits.
    const struct {
        std::int32_t Value;
        int MaxLen;
        const char* Shown;
    } cases[] = {
        {1992, 4, "1992"},
        {0, 4, "0"},
        {-7, 4, "-7"},
        {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
        {std::numeric_limits<std::int32_t>::max(), 11, "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), 4, "-214"},
        {123456, 4, "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Build("x", c.MaxLen);
        Line->SetData(&c.Value);
        EXPECT_EQ(Line->Data, c.Shown);
        EXPECT_EQ(Line->SelEnd, static_cast<int>(Line->Data.size()));
    }
}

} // namespace
