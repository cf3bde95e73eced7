#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"

#include "fields/field_scenario.h"

#include <optional>

namespace {

// Values given without a dialog are checked by the same functions as the lines: each
// typed text must fare alike in a line, checked and read as a dialog does it, and in the
// free function.
struct TypedValueTest : FieldScenario {
    // What the line hands over once Valid(cmOK) accepts it; nullopt when Valid refuses.
    // Message receives the text of the box a refusal shows.
    std::optional<std::string> LineData(TInputLine& line, std::string& message) {
        const TOutcome out = Check(line);
        message = out.Message;
        if (!out.Result)
            return std::nullopt;
        return RecordText(line);
    }
};

TEST_F(TypedValueTest, FiscalDateDataTakesWhatTheDateLineTakes) {
    // A fiscal year from July 1992 to June 1993.
    const struct {
        const char* Typed;
        int MaxLen;
        const char* Data; // nullptr: refused
    } cases[] = {
        {"3/7/93", 10, "1993/03/07"},
        {"12/25/1992", 10, "1992/12/25"},
        {"1992/12/25", 10, "1992/12/25"},
        {"7-1-1992", 10, "1992/07/01"},
        {"1993.06.30", 10, "1993/06/30"},
        {"1992/9/07", 10, "1992/09/07"},
        {"1993/3/15", 10, "1993/03/15"},
        {" 3/16/93", 10, "1993/03/16"},
        {"10/27/92", 10, "1992/10/27"},
        {"12/25/92", 10, "1992/12/25"},
        // Two year digits that put the date outside the fiscal year.
        {"3/7/92", 10, nullptr},
        {"8/1/19", 10, nullptr},
        {"1992/06/30", 10, nullptr},
        {"1993/07/01", 10, nullptr},
        {"1993/02/29", 10, nullptr},
        {"13-07-1992", 10, nullptr},
        {"3/7", 10, nullptr},
        {"", 10, nullptr},
        {"1/  5/93", 10, nullptr},
        {"1/5/93", 10, "1993/01/05"},
        // The stored date takes ten characters.
        {"1/5/93", 8, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " in " + std::to_string(c.MaxLen));
        const std::optional<std::string> data = FiscalDateData(c.Typed, c.MaxLen, 1992, 7);
        auto* line = Place(new TDateInputLine(TRect(2, 4, 14, 5), c.MaxLen, 1992, 7), c.Typed);
        std::string message;
        EXPECT_EQ(LineData(*line, message), data);
        EXPECT_EQ(data, c.Data ? std::optional<std::string>(c.Data) : std::nullopt);
    }
}

TEST_F(TypedValueTest, MoneyDataTakesWhatTheDollarLineTakes) {
    const struct {
        const char* Typed;
        int MaxLen;
        double RMin, RMax;
        const char* Data; // nullptr: refused
    } cases[] = {
        {"1234.5", 12, 0, 99999.99, "1,234.50"},
        {"99,999.99", 12, 0, 99999.99, "99,999.99"},
        {"12a3", 12, 0, 99999.99, "123.00"},
        {"1,2,3", 12, 0, 99999.99, "123.00"},
        {"0.125", 12, 0, 99999.99, nullptr},
        {"-0", 12, 0, 99999.99, "0.00"},
        // An empty text, or one with no money characters, counts as 0.00.
        {"", 12, 0, 99999.99, "0.00"},
        {"abc", 12, 0, 99999.99, "0.00"},
        {"100000", 12, 0, 99999.99, nullptr},
        {"99999.995", 12, 0, 99999.99, nullptr},
        {"-0.01", 12, 0, 99999.99, nullptr},
        {"-", 12, 0, 99999.99, nullptr},
        {"1.2.3", 12, 0, 99999.99, nullptr},
        {"-5", 12, -10, 10, "-5.00"},
        {"-10.01", 12, -10, 10, nullptr},
        // A limit typed itself passes, compared as it is stored.
        {"0.99", 12, 0, 0.99, "0.99"},
        // Money text that would not fit the line.
        {"123456789", 12, 0, 1e9, nullptr},
        {"9999999.99", 12, 0, 1e9, "9,999,999.99"},
        {"", 3, 0, 1e9, nullptr},
        {"1234", 5, 0, 1e9, nullptr},
        {"123", 6, 0, 1e9, "123.00"},
        {"12.5", 4, 0, 1e9, nullptr},
        {"1.5x9", 4, 0, 1e9, "1.59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " in " + std::to_string(c.MaxLen));
        const TReal6 rMin(c.RMin), rMax(c.RMax);
        const std::optional<std::string> data = MoneyData(c.Typed, c.MaxLen, rMin, rMax);
        auto* line =
            Place(new TDollarInputLine(TRect(2, 4, 16, 5), c.MaxLen, c.RMin, c.RMax), c.Typed);
        std::string message;
        EXPECT_EQ(LineData(*line, message), data);
        EXPECT_EQ(data, c.Data ? std::optional<std::string>(c.Data) : std::nullopt);
        std::string why;
        MoneyData(c.Typed, c.MaxLen, rMin, rMax, &why);
        EXPECT_EQ(message, why);
    }
}

TEST(TypedValueLengthTest, ATextLongerThanTheLineIsRefusedNeverCut) {
    // A line cannot be typed past its length; a value given without one
    // must not be cut to fit.
    for (const char* typed : {"08/15/1992junk", "08/15/19922", "1992-08-15xyz", "12/25/1992x"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(FiscalDateData(typed, 10, 1992, 7), std::nullopt);
    }
    EXPECT_EQ(FiscalDateData("01/13/10000", 10, 9998, 11), std::nullopt);
    EXPECT_EQ(FiscalDateData("01/13/9999", 10, 9998, 11), "9999/01/13");
    EXPECT_EQ(MoneyData("1.599", 4, TReal6(0), TReal6(1e9)), std::nullopt);
    EXPECT_EQ(MoneyData("1.59", 4, TReal6(0), TReal6(1e9)), "1.59");
}

TEST(MoneyRangeMessageTest, WritesTheLimitsInTwelveColumns) {
    EXPECT_EQ(MoneyRangeMessage(TReal6(0), TReal6(99999.99)),
              "Number must be from         0.00 to     99999.99.");
    EXPECT_EQ(MoneyRangeMessage(TReal6(-1.5), TReal6(1e12)),
              "Number must be from        -1.50 to 1000000000000.00.");
}

} // namespace
