// The calculator and the calendar on streams: each window comes back through
// the registry as the same working window, the accessories' own fields have
// their documented layout, and damaged bytes fail with a stream error.
#include "accessories/calc_display.h"
#include "accessories/calculator.h"
#include "accessories/calendar_view.h"
#include "accessories/calendar_window.h"
#include "accessories/register_accessories.h"

#include "platform/clock.h"
#include "support/stream_round_trip.h"
#include "ui/controls/button.h"

#include "support/dialog_scenario.h"
#include "support/guards.h"

#include <string>
#include <vector>

namespace {

// What TView stores before a subclass's own fields.
constexpr std::size_t TypeAndViewSize = 2 + 22;

// Holds the date at 14 February 2024, so that what the calendar shows and stores doesn't depend on
// the day the tests run. Today is a member, so it is already in place when SetUp builds the rest
// of the scenario.
struct AccessoriesStreamTest : StreamScenario {
    TFixedDate Today{2024, 2, 14};

    void SetUp() override {
        ASSERT_TRUE(Today.Ok);
        StreamScenario::SetUp();
        // The second pass checks that registering a type that is already registered still reports
        // success.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(RegisterCalendar());
            ASSERT_TRUE(RegisterCalc());
        }
    }
    // Interrupt is queued last, behind the input and the checks a test has lined up, so Run works
    // through those before it returns. A test may call this again for a second round.
    void RunApp() {
        Screen.Interrupt();
        App->Run();
    }
    std::vector<std::string> WholeScreen() const { return Rows(TRect(0, 0, 80, 25)); }

    // Every damaged image and every cut of the good one fails to load.
    template <class T>
    static void ExpectDamageFails(const Bytes& image,
                                  const std::vector<std::pair<std::size_t, std::uint8_t>>& damage) {
        // One byte is changed at a time in a fresh copy, so each failure is due to that byte
        // alone.
        for (const auto& [at, value] : damage) {
            Bytes bad = image;
            bad.at(at) = value;
            int status = stOk;
            EXPECT_EQ(LoadAs<T>(bad, &status), nullptr) << "byte " << at << " = " << +value;
            EXPECT_EQ(status, stReadError) << "byte " << at << " = " << +value;
        }
        // The cuts run from the empty image to one byte short of the whole, so a load that stops
        // reading early, or accepts a partial field, shows up at some n.
        for (std::size_t n = 0; n < image.size(); ++n) {
            int status = stOk;
            EXPECT_EQ(LoadAs<T>(Bytes(image.begin(), image.begin() + n), &status), nullptr) << n;
            EXPECT_EQ(status, stReadError) << n;
        }
    }
};

// Stores the calculator with 12 and + pending and 3 just typed, so the image has to carry the
// operand and operator as well as the number on show. The original is destroyed before the first
// run ends, which leaves the desktop free for the loaded copy.
TEST_F(AccessoriesStreamTest, ACalculatorComesBackMidSum) {
    auto* original = new TCalculator;
    Desktop->Insert(original);
    Screen.Type("12+3");
    Bytes image;
    std::vector<std::string> shown;
    Screen.Then([&] {
        image = StoredBytes(*original);
        shown = WholeScreen();
        TView::Destroy(original);
    });
    RunApp();
    // An empty image would mean that the queued step never ran.
    ASSERT_FALSE(image.empty());

    auto loaded = LoadAs<TCalculator>(image);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Title, "Calculator");
    EXPECT_EQ(loaded->GetBounds(), TRect(5, 3, 29, 18));
    ASSERT_EQ(loaded->Count(), 22) << "the frame, 20 buttons and the display";
    // Index 0 is the frame and 21 the display, so button i has the title at i - 1.
    for (int i = 1; i <= 20; ++i) {
        auto* button = dynamic_cast<TButton*>(loaded->At(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->Title, TCalculator::ButtonTitles[i - 1]);
        EXPECT_EQ(button->Command, cmCalcPress);
        EXPECT_EQ(button->Options & ofSelectable, 0) << i;
    }
    auto* display = dynamic_cast<TCalcDisplay*>(loaded->At(21));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(loaded->Current, display);
    EXPECT_EQ(display->Status, csValid);
    EXPECT_EQ(display->Number, "3");
    EXPECT_EQ(display->Sign, ' ');
    EXPECT_EQ(display->Operator, '+');
    EXPECT_EQ(display->Operand, 12);
    EXPECT_EQ(StoredBytes(*loaded), image) << "stored again, the same bytes";

    // It looks the same and finishes the sum, from the keyboard and from
    // its buttons.
    Desktop->Insert(loaded.release());
    Screen.Then([&] {
        EXPECT_EQ(WholeScreen(), shown);
        Screen.Type("=");
        // The = gives 15 and this click turns it into -15. The check sits in a nested Then so that
        // it runs after both have been handled.
        Screen.Click(23, 8); // ±
        Screen.Then([&] { EXPECT_EQ(Rows(TRect(8, 6, 26, 7))[0], "              -15 "); });
    });
    RunApp();
}

// The 25 bytes are 1 for the status, 1 + 15 for the text, 1 each for sign and operator, and 6 for
// the operand. The trailing _ makes the sign a minus, which tells its byte apart from a blank.
TEST_F(AccessoriesStreamTest, TheDisplaysFieldsHaveTheirRecordLayout) {
    TCalcDisplay display(TRect(3, 2, 21, 3));
    for (const char c : std::string("12+3_"))
        display.CalcKey(static_cast<std::uint8_t>(c));
    const Bytes image = StoredBytes(display);
    ASSERT_EQ(image.size(), TypeAndViewSize + 25);
    // Status, the text field of 15 characters, the sign, the operator and
    // 12 as a six-byte real.
    const Bytes fields(image.begin() + TypeAndViewSize, image.end());
    // 12 is 1.5 * 2^3, so the exponent byte is 129 + 3 = 0x84, and the fraction one half sets bit
    // 6 of the last byte, 0x40.
    EXPECT_EQ(fields, (Bytes{1, 1, '3', 0, 0,   0,   0,    0,    0,    0,    0,    0,   0,
                             0, 0, 0,   0, '-', '+', 0x84, 0x00, 0x00, 0x00, 0x00, 0x40}));

    const std::size_t status = TypeAndViewSize;
    const std::size_t length = status + 1;
    // A length of 16 is one more than the text field holds.
    ExpectDamageFails<TCalcDisplay>(image, {{status, 3}, {status, 0xFF}, {length, 16}});
}

TEST_F(AccessoriesStreamTest, ACalendarComesBackOnItsMonthWithTodayReadAgain) {
    auto* original = new TCalendarWindow;
    Desktop->Insert(original);
    // Moves the view from February to March, so the stored month differs from the one a new window
    // would open on.
    Screen.Key('+');
    Bytes image;
    Screen.Then([&] {
        image = StoredBytes(*original);
        TView::Destroy(original);
    });
    RunApp();
    ASSERT_FALSE(image.empty());

    // Loaded on another day: the month on show stays, today is the new day.
    ASSERT_TRUE(Today.Set(2024, 3, 10));
    auto loaded = LoadAs<TCalendarWindow>(image);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Title, "Calendar");
    EXPECT_EQ(loaded->Flags, wfMove | wfClose);
    EXPECT_EQ(loaded->Palette, wpCyanWindow);
    ASSERT_EQ(loaded->Count(), 2);
    auto* view = dynamic_cast<TCalendarView*>(loaded->At(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(loaded->Current, view);
    EXPECT_EQ(view->Year, 2024);
    EXPECT_EQ(view->Month, 3);
    EXPECT_EQ(view->CurYear, 2024);
    EXPECT_EQ(view->CurMonth, 3);
    EXPECT_EQ(view->CurDay, 10);
    // The bytes match although the day has changed, so today is no part of the image.
    EXPECT_EQ(StoredBytes(*loaded), image) << "stored again, the same bytes";

    // It marks the new today, and its triangles still repeat while held.
    Desktop->Insert(loaded.release());
    Screen.Then([&] {
        // March 2024 begins on a Friday, so the 10th opens the third week: the Sunday column, two
        // rows below the first week at row 5.
        EXPECT_EQ(Screen.AttrAt(2, 5 + 2), 0x21) << "Sunday 10 March";
        // Going from March to May takes two steps from one press, so a repeat must have come while
        // the button was held. Advance waits in a Then to fall between press and release.
        Screen.MouseDown(17, 3);
        Screen.Then([&] { Screen.Advance(500); });
        Screen.MouseUp(17, 3);
        Screen.Then([&] { EXPECT_EQ(Rows(TRect(2, 3, 16, 4))[0], "May       2024"); });
    });
    RunApp();
}

TEST_F(AccessoriesStreamTest, TheCalendarViewsFieldsHaveTheirLayout) {
    TCalendarView view(TRect(1, 1, 21, 9));
    view.Year = 1992;
    view.Month = 12;
    const Bytes image = StoredBytes(view);
    ASSERT_EQ(image.size(), TypeAndViewSize + 4);
    // 1992 is 0x07C8, stored low byte first, and the month takes two bytes in the same way.
    EXPECT_EQ(Bytes(image.begin() + TypeAndViewSize, image.end()), (Bytes{0xC8, 0x07, 12, 0}));

    const std::size_t month = TypeAndViewSize + 2;
    // 0 and 13 lie just outside the months; a high byte of 1 makes 12 into 268, which catches a
    // load that looks at the low byte alone.
    ExpectDamageFails<TCalendarView>(image, {{month, 0}, {month, 13}, {month + 1, 1}});
}

} // namespace
