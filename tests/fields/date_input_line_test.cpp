#include "fields/date_input_line.h"

#include "fields/field_scenario.h"

namespace {

// A fiscal year from July 1992 to June 1993, in a line of ten characters as
// on the receipt form.
constexpr std::uint16_t FiscalYear = 1992;
constexpr std::uint16_t FiscalMonth = 7;
const std::string Incorrect = "\x03The date is incorrect.\r\x03Please change it.";

struct DateInputLineTest : FieldScenario {
    TDateInputLine* Line = nullptr;

    TDateInputLine* Build(std::string_view text, int maxLen = 10) {
        return Line = Place(new TDateInputLine(TRect(2, 4, 14, 5), maxLen, FiscalYear, FiscalMonth),
                            text);
    }
};

struct TConversion {
    const char* Typed;
    const char* Stored; // the record's text, which the line then shows too
};

TEST_F(DateInputLineTest, GetDataWritesTypedDatesYearFirst) {
    const TConversion cases[] = {
        // Two year digits take the century of that month in the fiscal year.
        {"3/7/93", "1993/03/07"},
        {"12/25/92", "1992/12/25"},
        {"3/7/92", "1992/03/07"},
        {"1/5/93", "1993/01/05"},
        {"10/5/92", "1992/10/05"},
        {"2/15/93", "1993/02/15"},
        {"3/7/1992", "1992/03/07"},
        {"12/25/1992", "1992/12/25"},
        {"7-1-1992", "1992/07/01"},
        {"7.1.1992", "1992/07/01"},
        // Year first already: stored in full, whatever the padding typed.
        {"1992/03/07", "1992/03/07"},
        {"1993/3/07", "1993/03/07"},
        {"1993-3-7", "1993/03/07"},
        {"1992-03-07", "1992/03/07"},
        {" 3/16/93", "1993/03/16"},
        // Texts that cannot be written year first stay as typed, so that
        // Valid refuses them as they are: no separators, one, an empty or
        // short third part, one that holds a separator itself, and results
        // longer than the line.
        {"", ""},
        {"30793", "30793"},
        {"3/7", "3/7"},
        {"1/2/", "1/2/"},
        {"1/2/9", "1/2/9"},
        {"1/2/3/4", "1/2/3/4"},
        {"12/25/923", "12/25/923"},
        {"1/  5/93", "1/  5/93"},
        {"1/12345/93", "1/12345/93"},
    };
    for (const TConversion& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        EXPECT_EQ(RecordText(*Line), c.Stored);
        EXPECT_EQ(Line->Data, c.Stored);
        // A second call changes nothing, however odd the text.
        EXPECT_EQ(RecordText(*Line), c.Stored);
        EXPECT_EQ(Line->Data, c.Stored);
    }
}

TEST_F(DateInputLineTest, AShorterLineNeverHoldsMoreThanItsLength) {
    // 1/5/93 would be 1993/01/05, two characters too many for eight.
    Build("1/5/93", 8);
    EXPECT_EQ(RecordText(*Line), "1/5/93");
    EXPECT_FALSE(Check(*Line).Result);
    Build("12/25/92", 8);
    EXPECT_EQ(RecordText(*Line), "12/25/92");
}

TEST_F(DateInputLineTest, SetDataShowsStoredDatesMonthFirst) {
    const TConversion cases[] = {
        // Stored, shown.
        {"1992/03/07", "03/07/1992"},
        {"1992/3/7", "3/7/1992"},
        {"03/07/1992", "03/07/1992"},
        {"19920307", "19920307"},
        {"", ""},
    };
    for (const TConversion& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build("x");
        Line->SetData(TextField(c.Typed, 10).data());
        EXPECT_EQ(Line->Data, c.Stored);
        EXPECT_EQ(Line->SelEnd, static_cast<int>(Line->Data.size()));
    }
    // A damaged length byte gives no more than the line holds.
    auto rec = TextField("1992/03/07", 10);
    rec[0] = 200;
    Line->SetData(rec.data());
    EXPECT_EQ(Line->Data, "03/07/1992");
}

TEST_F(DateInputLineTest, ValidTakesTheSameDatesWhetherOrNotGetDataRanFirst) {
    // A report dialog checks the text as typed, the receipt form after its
    // change check has run GetData: both must take the same dates.
    const struct {
        const char* Typed;
        bool Accepted;
    } cases[] = {
        {"12/25/1992", true},
        {"1/5/93", true},
        {"1992/12/25", true},
        {"12/25/92", true},
        {"1/5/1993", true},
        {"7-1-1992", true},
        {"7.1.1992", true},
        {"2/15/93", true},
        // Two year digits take the century of that month in the fiscal year:
        // 3/7/92 is 1992/03/07, before it; 8/1/19 is 1919/08/01.
        {"3/7/92", false},
        {"8/1/19", false},
        // The ends of the fiscal year.
        {"1992/07/01", true},
        {"1993/06/30", true},
        {"1992/06/30", false},
        {"1993/07/01", false},
        {"1992/02/30", false},
        {"1993/02/29", false},
        {"1992/13/01", false},
        {"1992/00/01", false},
        // Year first, months and days of one or two digits.
        {"1992/9/07", true},
        {"1992/09/7", true},
        {"1993/3/5", true},
        {"12/1/1992", true},
        {"12/aa/1992", false},
        {"1992/123/1", false},
        {"", false},
        {"1992", false},
        {"92/12/25", false},
        {"1/  5/93", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        const TOutcome typed = Check(*Line);
        EXPECT_EQ(typed.Result, c.Accepted);
        EXPECT_EQ(typed.Message, c.Accepted ? "" : Incorrect);

        Build(c.Typed);
        RecordText(*Line);
        EXPECT_EQ(Check(*Line).Result, c.Accepted);
    }
}

TEST_F(DateInputLineTest, TheDateCheckedIsTheDateStored) {
    const TConversion cases[] = {
        {"1993/3/15", "1993/03/15"}, {" 3/16/93", "1993/03/16"}, {"1992/8/01", "1992/08/01"},
        {"1992.8.1", "1992/08/01"},  {"2/15/93", "1993/02/15"},  {"10/27/92", "1992/10/27"},
    };
    for (const TConversion& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        EXPECT_TRUE(Check(*Line).Result);
        EXPECT_EQ(RecordText(*Line), c.Stored);
    }
}

TEST_F(DateInputLineTest, AFailingLineTakesTheFocusAndShowsItsDateMonthFirst) {
    struct TFailure {
        const char* Typed;
        bool GetDataFirst;
        const char* Shown;
    };
    const TFailure cases[] = {
        {"1992/13/07", false, "13/07/1992"},
        {"3/7/92", true, "03/07/1992"},
        {"13-07-1992", false, "13/07/1992"},
        {"3/7", false, "3/7"},
    };
    for (const TFailure& c : cases) {
        SCOPED_TRACE(c.Typed);
        Build(c.Typed);
        if (c.GetDataFirst)
            RecordText(*Line);
        const TOutcome out = Check(*Line);
        EXPECT_FALSE(out.Result);
        EXPECT_EQ(out.Message, Incorrect);
        EXPECT_EQ(out.Data, c.Shown);
        EXPECT_TRUE(out.Focused);
        EXPECT_TRUE(out.AllSelected);
    }
}

TEST_F(DateInputLineTest, CancelAndInsertionNeverCheck) {
    for (const std::uint16_t command : {cmCancel, cmValid}) {
        SCOPED_TRACE(command);
        Build("7-1-19");
        const TOutcome out = Check(*Line, command);
        EXPECT_TRUE(out.Result);
        EXPECT_EQ(out.Message, "");
        EXPECT_FALSE(out.Focused);
        // The separators are made "/" all the same.
        EXPECT_EQ(out.Data, "7/1/19");
    }
}

} // namespace
