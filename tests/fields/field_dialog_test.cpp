// The lines in a dialog, as the user meets them: the first failing line
// takes the focus with one message, cancelling never checks, and the record
// holds the stored forms.
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/key_input_line.h"
#include "fields/num_input_line.h"
#include "fields/right_input_line.h"
#include "ui/controls/button.h"

#include "fields/field_scenario.h"

namespace {

// The record of the dialog: the controls' data in insertion order.
struct TRecord {
    unsigned char Name[81];
    unsigned char Year[4]; // a 32-bit number, little-endian
    unsigned char Date[11];
    unsigned char Acct[7];
    unsigned char Amount[13];
};

std::string Text(const unsigned char* field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

struct FieldDialogTest : FieldScenario {
    TKeyInputLine* Name = nullptr;
    TNumInputLine* Year = nullptr;
    TDateInputLine* Date = nullptr;
    TRightInputLine* Acct = nullptr;
    TDollarInputLine* Amount = nullptr;

    void Build() {
        Dialog = std::make_unique<TTestDialog>(TRect(5, 2, 55, 16), "New file");
        Dialog->Insert(Name = new TKeyInputLine(TRect(2, 2, 30, 3), 80));
        Dialog->Insert(Year = new TNumInputLine(TRect(2, 4, 10, 5), 4, 1900, 9999));
        Dialog->Insert(Date = new TDateInputLine(TRect(2, 6, 14, 7), 10, 1992, 7));
        Dialog->Insert(Acct = new TRightInputLine(TRect(2, 8, 10, 9), 6));
        Dialog->Insert(Amount = new TDollarInputLine(TRect(2, 10, 16, 11), 12, 0, 99999.99));
        Dialog->Insert(new TButton(TRect(30, 10, 40, 12), "O~K~", cmOK, bfDefault));
        Dialog->Insert(new TButton(TRect(30, 4, 40, 6), "Cancel", cmCancel, bfNormal));
    }
};

TEST_F(FieldDialogTest, EachFailingLineInTurnTakesTheFocusWithOneMessage) {
    Build();
    ASSERT_EQ(Dialog->DataSize(), sizeof(TRecord));
    Year->Data = "1899";
    Date->Data = "2-15-93";
    Acct->Data = "42";
    Amount->Data = "1234.5";
    int boxes = 0;
    const auto answer = [&](const std::string& message) {
        Screen.Then([&, message] {
            ++boxes;
            EXPECT_EQ(ShownMessage(), message);
            Screen.Key(kbEnter);
        });
    };
    Screen.Key(kbEnter);
    // Both the name and the year are wrong; only the name speaks.
    answer("This field cannot be empty.");
    Screen.Then([&] {
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(Dialog->Current, Name);
        Screen.Type("Acme Tools");
        Screen.Key(kbEnter);
    });
    answer("Number must be from 1900 to 9999.");
    Screen.Then([&] {
        EXPECT_EQ(boxes, 2);
        EXPECT_EQ(Dialog->Current, Year);
        // All selected, so what is typed replaces it.
        Screen.Type("1992");
        Screen.Key(kbEnter);
    });
    EXPECT_EQ(Run(*Dialog), cmOK);
    EXPECT_EQ(boxes, 2);

    TRecord rec{};
    Dialog->GetData(&rec);
    EXPECT_EQ(Text(rec.Name), "Acme Tools");
    std::int32_t year = 0;
    std::memcpy(&year, rec.Year, sizeof year);
    EXPECT_EQ(year, 1992);
    EXPECT_EQ(Text(rec.Date), "1993/02/15");
    EXPECT_EQ(Text(rec.Acct), "    42");
    EXPECT_EQ(Text(rec.Amount), "1,234.50");
    // The rewritten texts are what the user sees now.
    EXPECT_EQ(Date->Data, "1993/02/15");
    EXPECT_EQ(Amount->Data, "1,234.50");
    EXPECT_EQ(Acct->Data, "42");
}

TEST_F(FieldDialogTest, CancellingNeverShowsAMessage) {
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "a click on Cancel" : "Esc");
        Build();
        Year->Data = "abc";
        Date->Data = "13.45.6";
        Amount->Data = "-";
        // A message box would wait for input that never comes, and fail.
        if (click)
            Screen.Click(36, 7);
        else
            Screen.Key(kbEsc);
        EXPECT_EQ(Run(*Dialog), cmCancel);
    }
}

} // namespace
