#include "accessories/calendar_view.h"
#include "accessories/calendar_window.h"

#include "platform/clock.h"
#include "support/dialog_scenario.h"
#include "support/guards.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::string>;

// Today is Wednesday 14 February 2024. The calendar at desktop (1,1) is at
// screen (1,2); its view covers screen columns 2 to 21 of rows 3 to 10, so
// the up triangle is at screen (17,3) and the down triangle at (20,3).
struct CalendarTest : DialogScenario {
    TCalendarWindow* Window = nullptr;
    TCalendarView* View = nullptr;
    TFixedDate Today{2024, 2, 14};

    void SetUp() override {
        ASSERT_TRUE(Today.Ok);
        DialogScenario::SetUp();
    }
    void Open() {
        Window = new TCalendarWindow;
        Desktop->Insert(Window);
        View = dynamic_cast<TCalendarView*>(Window->Current);
        ASSERT_NE(View, nullptr) << "the calendar view has the focus";
    }
    void RunApp() {
        Screen.Interrupt();
        App->Run();
    }
    // Puts a month on show, for the input that follows.
    void Show(std::uint16_t year, std::uint16_t month) {
        Screen.Then([this, year, month] {
            View->Year = year;
            View->Month = month;
            View->DrawView();
        });
    }
    TRows Month() const { return Rows(TRect(2, 3, 22, 11)); }
    std::string Title() const { return Rows(TRect(2, 3, 16, 4))[0]; }
    // Whether any day of the month on show has the today colour.
    bool MarksToday() const {
        for (int y = 5; y < 11; ++y)
            for (int x = 2; x < 22; ++x)
                if (Screen.AttrAt(x, y) == 0x21)
                    return true;
        return false;
    }
};

TEST_F(CalendarTest, OpensOnTodaysMonthWithTodayMarked) {
    Open();
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(1, 2, 23, 12)), (TRows{
                                                 "╔═[■]═ Calendar ═════╗",
                                                 "║February  2024 ▲  ▼ ║",
                                                 "║Su Mo Tu We Th Fr Sa║",
                                                 "║             1  2  3║",
                                                 "║ 4  5  6  7  8  9 10║",
                                                 "║11 12 13 14 15 16 17║",
                                                 "║18 19 20 21 22 23 24║",
                                                 "║25 26 27 28 29      ║",
                                                 "║                    ║",
                                                 "╚════════════════════╝",
                                             }));
        // clang-format on
        // The 14th, on screen columns 11 and 12 of row 7, in the today
        // colour; its cell's third column and the other days in the normal
        // text colour of the cyan window.
        EXPECT_EQ(Screen.AttrAt(11, 7), 0x21);
        EXPECT_EQ(Screen.AttrAt(12, 7), 0x21);
        EXPECT_EQ(Screen.AttrAt(13, 7), 0x3E);
        EXPECT_EQ(Screen.AttrAt(9, 7), 0x3E);
        EXPECT_EQ(Screen.AttrAt(2, 3), 0x3E);
    });
    RunApp();
    EXPECT_EQ(View->Days, 29);
    EXPECT_EQ(Window->Flags, wfMove | wfClose);
    EXPECT_EQ(Window->Number, wnNoNumber);
    EXPECT_EQ(Window->GrowMode, 0);
}

TEST_F(CalendarTest, DrawsAnyMonth) {
    struct TCase {
        std::uint16_t Year, Month;
        TRows Shown;
    } const cases[] = {
        // Every year divisible by 4 has a 29 February, 1900 too.
        {1900,
         2,
         {"February  1900 ▲  ▼ ", "Su Mo Tu We Th Fr Sa", "             1  2  3",
          " 4  5  6  7  8  9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
          "25 26 27 28 29      ", "                    "}},
        {2023,
         2,
         {"February  2023 ▲  ▼ ", "Su Mo Tu We Th Fr Sa", "          1  2  3  4",
          " 5  6  7  8  9 10 11", "12 13 14 15 16 17 18", "19 20 21 22 23 24 25",
          "26 27 28            ", "                    "}},
        // Beginning on a Saturday, 31 days fill all six weeks.
        {2025,
         3,
         {"March     2025 ▲  ▼ ", "Su Mo Tu We Th Fr Sa", "                   1",
          " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
          "23 24 25 26 27 28 29", "30 31               "}},
    };
    Open();
    for (const TCase& c : cases) {
        Show(c.Year, c.Month);
        Screen.Then([&] {
            EXPECT_EQ(Month(), c.Shown) << c.Year << "/" << c.Month;
            EXPECT_FALSE(MarksToday()) << c.Year << "/" << c.Month;
        });
    }
    Show(2100, 2);
    Screen.Then([&] { EXPECT_EQ(View->Days, 29); });
    RunApp();
}

TEST_F(CalendarTest, KeysStepThroughTheMonths) {
    struct TCase {
        std::uint16_t Year, Month;
        std::vector<std::uint16_t> Keys;
        const char* Title;
    } const cases[] = {
        {2024, 2, {kbDown}, "March     2024"},       {2024, 2, {'+'}, "March     2024"},
        {2024, 2, {kbUp}, "January   2024"},         {2024, 2, {'-'}, "January   2024"},
        {2024, 12, {'+'}, "January   2025"},         {2024, 1, {kbUp}, "December  2023"},
        {2024, 1, {kbUp, kbDown}, "January   2024"}, {2024, 5, {'x', kbLeft}, "May       2024"},
    };
    Open();
    for (const TCase& c : cases) {
        Show(c.Year, c.Month);
        for (const std::uint16_t k : c.Keys)
            Screen.Key(k);
        Screen.Then([&] { EXPECT_EQ(Title(), c.Title) << c.Year << "/" << c.Month; });
    }
    RunApp();
}

TEST_F(CalendarTest, TodayIsMarkedOnlyInItsOwnMonth) {
    Open();
    Screen.Then([&] { EXPECT_TRUE(MarksToday()); });
    Screen.Key('+');
    Screen.Then([&] { EXPECT_FALSE(MarksToday()) << "March 2024"; });
    Show(2025, 2);
    Screen.Then([&] { EXPECT_FALSE(MarksToday()) << "February 2025"; });
    Show(2023, 2);
    Screen.Then([&] { EXPECT_FALSE(MarksToday()) << "February 2023"; });
    Screen.Key('+');
    Screen.Key('-');
    Screen.Then([&] { EXPECT_FALSE(MarksToday()) << "February 2023 again"; });
    RunApp();
}

// Keeps the button held for n auto-repeat events.
void Hold(THeadlessDriver& s, int n) {
    for (int i = 0; i < n; ++i)
        s.Then([&s] { s.Advance(500); });
}

TEST_F(CalendarTest, TheTrianglesStepThroughTheMonths) {
    struct TCase {
        const char* Name;
        std::function<void(THeadlessDriver&)> Gesture;
        const char* Title;
    } const cases[] = {
        {"click on the up triangle", [](THeadlessDriver& s) { s.Click(17, 3); }, "March     2024"},
        {"click on the down triangle", [](THeadlessDriver& s) { s.Click(20, 3); },
         "January   2024"},
        {"click between them", [](THeadlessDriver& s) { s.Click(18, 3); }, "February  2024"},
        {"click on the year", [](THeadlessDriver& s) { s.Click(15, 3); }, "February  2024"},
        {"click below the up triangle", [](THeadlessDriver& s) { s.Click(17, 4); },
         "February  2024"},
        {"up triangle held for three repeats",
         [](THeadlessDriver& s) {
             s.MouseDown(17, 3);
             Hold(s, 3);
             s.MouseUp(17, 3);
         },
         "June      2024"},
        {"down triangle held for three repeats",
         [](THeadlessDriver& s) {
             s.MouseDown(20, 3);
             Hold(s, 3);
             s.MouseUp(20, 3);
         },
         "October   2023"},
    };
    Open();
    for (const TCase& c : cases) {
        // Queued when the case starts, so that the clock does not run ahead
        // of the gesture and repeat it.
        Screen.Then([&] {
            Screen.Advance(1000); // no double click with the last case
            View->Year = 2024;
            View->Month = 2;
            View->DrawView();
            c.Gesture(Screen);
            Screen.Then([&] { EXPECT_EQ(Title(), c.Title) << c.Name; });
        });
    }
    RunApp();
}

// The first click on a calendar behind another window only brings it to the
// front; the months step from the next click on.
TEST_F(CalendarTest, AClickOnAnInactiveCalendarOnlySelectsIt) {
    Open();
    auto* other = new TWindow(TRect(40, 1, 60, 8), "Other", wnNoNumber);
    Desktop->Insert(other);
    Screen.Click(17, 3);
    Screen.Then([&] {
        EXPECT_TRUE(Window->GetState(sfSelected));
        EXPECT_EQ(Title(), "February  2024");
        Screen.Advance(1000);
        Screen.Click(17, 3);
        Screen.Then([&] { EXPECT_EQ(Title(), "March     2024"); });
    });
    RunApp();
}

// The weekday rule agrees with the Gregorian calendar on the first of every
// month from year 1 to 3000.
TEST(CalendarWeekdayTest, AgreesWithTheGregorianCalendar) {
    for (int year = 1; year <= 3000; ++year)
        for (int month = 1; month <= 12; ++month) {
            char text[11];
            std::snprintf(text, sizeof text, "%04d-%02d-01", year, month);
            TClockDate date;
            ASSERT_TRUE(ParseClockDate(text, date)) << text;
            ASSERT_EQ(CalendarWeekday(1, month, year), date.DayOfWeek) << text;
        }
}

} // namespace
