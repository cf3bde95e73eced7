#include "accessories/calc_display.h"
#include "accessories/calculator.h"

#include "support/dialog_scenario.h"

#include <string>
#include <vector>

namespace {

// The calculator at desktop (5,3) is at screen (5,4); its display covers
// screen columns 8 to 25 of row 6. Button i has its title at screen column
// 8 + 5 * (i mod 4), row 8 + 2 * (i div 4).
struct CalculatorTest : DialogScenario {
    TCalculator* Calc = nullptr;
    TCalcDisplay* Display = nullptr;

    void Open() {
        Calc = new TCalculator;
        Desktop->Insert(Calc);
        Display = dynamic_cast<TCalcDisplay*>(Calc->Current);
        ASSERT_NE(Display, nullptr) << "the display has the focus";
    }
    // Ends the program after the input queued so far and runs it.
    void RunApp() {
        Screen.Interrupt();
        App->Run();
    }
    std::string DisplayRow() const { return Rows(TRect(8, 6, 26, 7))[0]; }
    // What the display shows, without the blanks around it.
    std::string Shown() const {
        const std::string row = DisplayRow();
        const std::size_t a = row.find_first_not_of(' ');
        return a == std::string::npos ? "" : row.substr(a, row.find_last_not_of(' ') - a + 1);
    }
    void ClickButton(int i) { Screen.Click(8 + 5 * (i % 4), 8 + 2 * (i / 4)); }
};

TEST_F(CalculatorTest, LooksLikeADeskCalculator) {
    Open();
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(5, 4, 29, 19)), (std::vector<std::string>{
                                                 "╔═[■]═ Calculator ═════╗",
                                                 "║                      ║",
                                                 "║                  0   ║",
                                                 "║                      ║",
                                                 "║  C  ▄ ←  ▄ %  ▄ ±  ▄ ║",
                                                 "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                                 "║  7  ▄ 8  ▄ 9  ▄ /  ▄ ║",
                                                 "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                                 "║  4  ▄ 5  ▄ 6  ▄ *  ▄ ║",
                                                 "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                                 "║  1  ▄ 2  ▄ 3  ▄ -  ▄ ║",
                                                 "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                                 "║  0  ▄ .  ▄ =  ▄ +  ▄ ║",
                                                 "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                                 "╚══════════════════════╝",
                                             }));
        // clang-format on
        // The number ends one column before the display's right edge, its
        // sign just before it, all in the input line's colour.
        Screen.Type("12.5_");
        Screen.Then([&] {
            EXPECT_EQ(DisplayRow(), "            -12.5 ");
            for (int x = 8; x < 26; ++x)
                EXPECT_EQ(Screen.AttrAt(x, 6), 0x30) << x;
        });
    });
    RunApp();
}

TEST_F(CalculatorTest, KeysGiveTheShownNumber) {
    struct TCase {
        const char* Keys;
        const char* Shown;
    } const cases[] = {
        // Typing numbers.
        {"007", "7"},
        {"0.5", "0.5"},
        {"1..2", "1.2"},
        {"1234567890123456", "123456789012345"},
        {"12345678901234.5", "12345678901234."},
        {"123\b", "12"},
        {"12\x1b", "1"},
        {"5\b", "0"},
        {"5_", "-5"},
        {"5\xf1\xf1", "5"},
        {"5a#", "5"},
        {"12c", "0"},
        // Operations.
        {"5.+3=", "8"},
        {"6*7\r", "42"},
        {"2+3*4=", "20"},
        {"6+*2=", "12"},
        {"2-5=", "-3"},
        {"1/3=", "0.3333333333"},
        {"2/3=", "0.6666666667"},
        {"123456/7=", "17636.571428571"},
        {"200+10%", "220"},
        {"200-10%", "180"},
        {"50*10%", "5"},
        {"50/10%", "500"},
        {"999999999999999+0=", "999999999999999"},
        {"0-999999999999999=", "-999999999999999"},
        {"999999999999999+1=", "Error"},
        {"99999999*99999999=", "Error"},
        // After a result.
        {"2+3=\b", "0"},
        {"2-5=7", "7"},
        {"2-5=_", "3"},
        {"2-5=_+1=", "4"},
        // The error state hears only C.
        {"1/0=", "Error"},
        {"1/0=12+\b_\xf1.5=", "Error"},
        {"1/0=c", "0"},
        {"1/0=C7+1=", "8"},
    };
    Open();
    for (const TCase& c : cases) {
        Screen.Type("C");
        Screen.Type(c.Keys);
        Screen.Then([&] { EXPECT_EQ(Shown(), c.Shown) << "keys " << c.Keys; });
    }
    RunApp();
}

// Every button does what typing its title does, from a pending sum; and
// however much it is clicked, the display keeps the focus.
TEST_F(CalculatorTest, ButtonsTypeTheirTitles) {
    Open();
    std::vector<std::string> clicked(20), typed(20);
    for (int i = 0; i < 20; ++i) {
        Screen.Type("C12+3");
        ClickButton(i);
        Screen.Then([&, i] { clicked[i] = Shown(); });
        Screen.Type("C12+3");
        Screen.Type(TCalculator::ButtonTitles[i]);
        Screen.Then([&, i] { typed[i] = Shown(); });
    }
    Screen.Then([&] {
        EXPECT_EQ(Calc->Current, Display);
        EXPECT_TRUE(Display->GetState(sfFocused));
    });
    RunApp();
    EXPECT_EQ(clicked, typed);
    EXPECT_EQ(typed, (std::vector<std::string>{"0",  "0",  "12.36", "-3", "37", "38", "39",
                                               "15", "34", "35",    "36", "15", "31", "32",
                                               "33", "15", "30",    "3.", "15", "15"}));
}

TEST_F(CalculatorTest, ClicksAndKeysMix) {
    Open();
    ClickButton(4); // 7
    Screen.Type("8");
    ClickButton(1); // ←
    ClickButton(3); // ±
    Screen.Type("*");
    ClickButton(13); // 2
    Screen.Type("=");
    Screen.Then([&] { EXPECT_EQ(Shown(), "-14"); });
    RunApp();
}

} // namespace
