#include "fields/dollar_input_line.h"

#include "fields/field_scenario.h"

namespace {

// The receipt form's amount: twelve characters, 0.00 to 99999.99.
const std::string FormLimits = "Number must be from         0.00 to     99999.99.";

struct DollarInputLineTest : FieldScenario {
    TDollarInputLine* Line = nullptr;

    TDollarInputLine* Build(std::string_view text, double rMax = 99999.99, int maxLen = 12) {
        return Line = Place(new TDollarInputLine(TRect(2, 4, 16, 5), maxLen, 0, rMax), text);
    }
};

TEST_F(DollarInputLineTest, GetDataWritesMoneyText) {
    const struct {
        const char* Typed;
        const char* Stored;
    } cases[] = {
        {"1234.5", "1,234.50"},
        {"12345", "12,345.00"},
        {"1,234", "1,234.00"},
        {"12a3", "123.00"},
        {"$ 1 234", "1,234.00"},
        {"-5", "-5.00"},
        // A fraction of a cent stays as typed, for Valid to refuse.
        {"0.125", "0.125"},
        {"12.500", "12.50"},
        // No amount, or minus zero, is 0.00.
        {"", "0.00"},
        {"-0", "0.00"},
        {"-.00", "0.00"},
        {"-", "-"},
        {"1234567", "1,234,567.00"},
        {"123,456", "123,456.00"},
        {"1,234,567.00", "1,234,567.00"},
        // Commas typed in the wrong places are put where they belong.
        {"12,34", "1,234.00"},
        {"1,2,3", "123.00"},
        // Money text longer than the line: the text stays as typed, less
        // what money text does not use.
        {"123456789012", "123456789012"},
        {"12345678.1", "12345678.1"},
        {"x12345678.1", "12345678.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        EXPECT_EQ(RecordText(*Line), c.Stored);
        EXPECT_EQ(Line->Data, c.Stored);
        EXPECT_EQ(RecordText(*Line), c.Stored) << "a second call changes nothing";
    }
}

TEST_F(DollarInputLineTest, ValidChecksTheLimits) {
    const struct {
        const char* Typed;
        bool Accepted;
        const char* Shown; // the text afterwards
    } cases[] = {
        {"99,999.99", true, "99,999.99"},
        {"99999.99", true, "99999.99"},
        {"0", true, "0"},
        {"", true, "0.00"},
        {".5", true, ".5"},
        {"12a3", true, "123"},
        {"1,2,3", true, "1,2,3"},
        {"100000", false, "100000"},
        {"99999.995", false, "99999.995"},
        {"-0.01", false, "-0.01"},
        {"-", false, "-"},
        {"1.2.3", false, "1.2.3"},
        {"abc", true, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        const TOutcome out = Check(*Line);
        EXPECT_EQ(out.Result, c.Accepted);
        EXPECT_EQ(out.Message, c.Accepted ? "" : FormLimits);
        EXPECT_EQ(out.Data, c.Shown);
        EXPECT_EQ(out.Focused, !c.Accepted);
        if (!c.Accepted) {
            EXPECT_TRUE(out.AllSelected);
        }
    }
}

TEST_F(DollarInputLineTest, AFractionOfACentIsRefused) {
    const struct {
        const char* Typed;
        const char* Message; // "" when accepted
        const char* Stored;  // when accepted
    } cases[] = {
        {"12.345", "Amounts have at most two decimals.", nullptr},
        {"0.001", "Amounts have at most two decimals.", nullptr},
        {"0.0000000001", "Amounts have at most two decimals.", nullptr},
        {"12.500", "", "12.50"},
        {"-0", "", "0.00"},
        // Out of range first: the limits say more than the decimals.
        {"99999.995", FormLimits.c_str(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        const TOutcome out = Check(*Line);
        EXPECT_EQ(out.Message, c.Message);
        EXPECT_EQ(out.Result, c.Stored != nullptr);
        if (c.Stored) {
            EXPECT_EQ(RecordText(*Line), c.Stored);
        }
    }
}

TEST_F(DollarInputLineTest, TheHighestAmountItselfPasses) {
    // The six-byte real of 0.99 lies just below the double of 0.99; the
    // typed amount is compared as it would be stored.
    Build("0.99", 0.99);
    EXPECT_TRUE(Check(*Line).Result);
    Build("1", 0.99);
    EXPECT_EQ(Check(*Line).Message, "Number must be from         0.00 to         0.99.");
}

TEST_F(DollarInputLineTest, AnAmountWhoseMoneyTextWouldNotFitIsRefused) {
    // Within limits wide enough, but 123,456,789.00 has 14 characters.
    Build("123456789", 1e9);
    const TOutcome out = Check(*Line);
    EXPECT_FALSE(out.Result);
    EXPECT_EQ(out.Message, "Number must be from         0.00 to 1000000000.00.");
    Build("9999999.99", 1e9);
    EXPECT_TRUE(Check(*Line).Result);
    EXPECT_EQ(RecordText(*Line), "9,999,999.99");
    // A line too short for any money text: the 0.00 of an empty text is
    // cut to the line, and refused.
    Build("", 1e9, 3);
    EXPECT_FALSE(Check(*Line).Result);
    EXPECT_EQ(Line->Data, "0.0");
}

TEST_F(DollarInputLineTest, CancelStripsButNeverChecks) {
    for (const std::uint16_t command : {cmCancel, cmValid}) {
        SCOPED_TRACE(command);
        Build("x100000 y");
        const TOutcome out = Check(*Line, command);
        EXPECT_TRUE(out.Result);
        EXPECT_EQ(out.Message, "");
        EXPECT_EQ(out.Data, "100000");
    }
}

TEST_F(DollarInputLineTest, SetDataShowsTheStoredTextUnchanged) {
    Build("");
    Line->SetData(TextField("1,234.50", 12).data());
    EXPECT_EQ(Line->Data, "1,234.50");
    EXPECT_EQ(Line->SelEnd, 8);
}

} // namespace
