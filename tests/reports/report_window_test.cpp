#include "reports/report_window.h"

#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"
#include "reports/report_fixture.h"
#include "reports/report_screen.h"
#include "support/guards.h"
#include "ui/controls/static_text.h"
#include "ui/core/keys.h"
#include "ui/dialogs/dialog.h"
#include "ui/program/desktop.h"

#include <string>
#include <vector>

namespace {

// The screen rows of a report window that covers the desktop: the frame
// on row 1, the report on rows 2 to 22, columns 1 to 78.
constexpr int FirstRow = 2;
constexpr int LastRow = 22;

class ReportWindowTest : public WithScreen<ReportTest> {
protected:
    TFixedDate Today{1992, 8, 1};

    void SetUp() override {
        WithScreen<ReportTest>::SetUp();
        ASSERT_TRUE(Today.Ok);
    }

    // The report's text on screen row y.
    std::string Row(int y) const { return Screen.Rows(TRect(1, y, 79, y + 1))[0]; }
    std::vector<std::string> Report() const {
        return Screen.Rows(TRect(1, FirstRow, 79, LastRow + 1));
    }
    // The first screen row of the report that holds text, or -1.
    int RowOf(std::string_view text) const {
        for (int y = FirstRow; y <= LastRow; ++y)
            if (Row(y).find(text) != std::string::npos)
                return y;
        return -1;
    }
    // The text of the message box in front, or empty.
    static std::string Message() {
        if (auto* box = dynamic_cast<TDialog*>(Desktop->Current))
            for (const auto& v : box->Subviews())
                if (auto* text = dynamic_cast<TStaticText*>(v.get()))
                    return text->Text;
        return "";
    }
    static TReportWindow* Front() { return dynamic_cast<TReportWindow*>(Desktop->Current); }
    // Runs the program over what was queued, then ends it.
    void Run() {
        Screen.Interrupt();
        App->Run();
    }
    // The window's own colours: its text, and the highlight of underlined
    // characters.
    static std::uint8_t Normal() { return Front()->Viewer->MapColor(1); }
    static std::uint8_t Highlight() { return Front()->Viewer->MapColor(2); }
};

std::string Rule(int page) { return "──── Page " + std::to_string(page) + " ──"; }

// The journal from its dialog with Screen chosen: the first page under its
// rule, PgDn a page on with one row kept, the wheel, the end with the rule
// of page 2, and find.
TEST_F(ReportWindowTest, TheJournalOnTheScreen) {
    auto c = Collection({Rcpt("1992/07/20", "    30", "Bob Smith", "5.00")});
    Add(*c, Rcpt("1992/07/15", "    42", "Jane Doe", "1.00"), 57);
    // To the printer choice, down to Screen, OK.
    Screen.Keys({kbTab, kbTab, kbTab, kbDown, kbDown, kbDown, kbEnter});
    PrintJournal(*c);
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Journal: Acme Tools, 07/01/1992 to 06/30/1993");

    std::vector<std::string> first, paged, wheeled, end;
    Screen.Then([&] {
        first = Report();
        Screen.Key(kbPgDn);
    });
    Screen.Then([&] {
        paged = Report();
        Screen.Key(kbCtrlPgUp);
        Screen.Wheel(40, 10, 2);
    });
    Screen.Then([&] {
        wheeled = Report();
        Screen.Key(kbCtrlPgDn);
    });
    Screen.Then([&] {
        end = Report();
        Screen.Key(kbCtrlPgUp);
        Screen.Key(kbCtrlF);
        Screen.Type("bob");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        const int y = RowOf("Bob Smith");
        ASSERT_GT(y, 0);
        // The match stands out; the rest of the line does not.
        EXPECT_NE(Screen.At(11, y).Attr, Normal());
        EXPECT_NE(Screen.At(13, y).Attr, Normal());
        EXPECT_EQ(Screen.At(15, y).Attr, Normal());
        Screen.Key(kbCtrlF);
        Screen.Type("nobody");
        Screen.Key(kbEnter);
    });
    std::string missing;
    Screen.Then([&] {
        missing = Message();
        Screen.Key(kbEnter);
    });
    Run();

    EXPECT_EQ(first[0].substr(0, Rule(1).size()), Rule(1));
    EXPECT_NE(first[1].find("Acme Tools Tillwright"), std::string::npos);
    EXPECT_NE(first[4].find("Acct #    Account Name"), std::string::npos);
    // A page of the window on, the last row shown staying on as the first.
    EXPECT_EQ(paged[0], first.back());
    EXPECT_EQ(wheeled[0], first[6]);
    // The second page of paper begins below its rule, with its headers.
    int rule2 = -1;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (end[i].starts_with(Rule(2)))
            rule2 = static_cast<int>(i);
    ASSERT_GE(rule2, 0);
    EXPECT_NE(end[static_cast<std::size_t>(rule2) + 1].find("Acme Tools Tillwright"),
              std::string::npos);
    EXPECT_NE(end.back().find("Total ...."), std::string::npos) << end.back();
    EXPECT_EQ(missing, "\x03nobody is not in the report.");
}

// The cash report's underlines: an underscore struck over an amount is the
// amount in the highlight colour, over a blank an underscore. A name in
// code page 437 reads as on any screen.
TEST_F(ReportWindowTest, TheCashReportShowsItsUnderlines) {
    const auto c = Collection(
        {Rcpt("1992/08/01", "    42", "Jane Doe", "7.25", CashSale, CreditCard)}, "Caf\x82 Ol\x82");
    TCashReportData d = CashReportDefaults(*c);
    SetFieldText(d.Halves, "2.50");
    SetFieldText(d.CreditCards, "7.25");
    RunReport(ScreenChoice, "Daily Cash Report: Acme Tools, 08/01/1992",
              [&](TPrinter& p) { WriteCashReport(p, *c, d); });
    ASSERT_NE(Front(), nullptr);
    std::vector<std::string> first, paged;
    Screen.Then([&] {
        first = Report();
        // "$.50" with its amount in columns 30 to 33, underlined from 22.
        const int halves = RowOf("$.50");
        ASSERT_GT(halves, 0);
        EXPECT_EQ(Row(halves).substr(20, 13), " ________2.50");
        for (int x = 22; x <= 29; ++x)
            EXPECT_EQ(Screen.At(x, halves).Attr, Normal()) << x;
        for (int x = 30; x <= 33; ++x)
            EXPECT_EQ(Screen.At(x, halves).Attr, Highlight()) << x;
        EXPECT_NE(Normal(), Highlight());
        Screen.Key(kbPgDn);
    });
    Screen.Then([&] {
        paged = Report();
        // Both columns of the credit cards line.
        const int cards = RowOf("Credit Cards");
        ASSERT_GT(cards, 0);
        EXPECT_EQ(Screen.At(40, cards).Attr, Highlight());
        EXPECT_EQ(Screen.At(56, cards).Attr, Highlight());
        EXPECT_EQ(Screen.At(32, cards).Attr, Normal());
        EXPECT_EQ(Screen.At(32, cards).Ch, '_');
    });
    Run();
    EXPECT_TRUE(first[0].starts_with(Rule(1)));
    EXPECT_NE(first[1].find("Café Olé"), std::string::npos) << first[1];
    EXPECT_NE(first[2].find("Daily Cash Report"), std::string::npos);
    EXPECT_EQ(paged[0], first.back());
    for (const std::string& row : paged)
        EXPECT_EQ(row.find("Page 2"), std::string::npos);
}

// The account report from its dialog beside a journal's window: each keeps
// its title; the report's own window prints what it shows, and says where.
TEST_F(ReportWindowTest, TheAccountReportBesideAnotherAndPrinted) {
    const TScratchPorts ports(Dir);
    auto c = Collection({});
    for (int a = 10; a < 40; ++a) {
        const std::string acct = "    " + std::to_string(a);
        Add(*c, Rcpt("1992/07/15", acct, "Jane Doe", "1.00"), 2);
    }
    RunReport(ScreenChoice, "Journal: Acme Tools, 07/01/1992 to 06/30/1993",
              [&](TPrinter& p) { WriteJournal(p, *c, JournalDefaults(*c)); });
    Screen.Keys({kbTab, kbTab, kbTab, kbTab, kbTab, kbDown, kbDown, kbDown, kbEnter});
    PrintAccounts(*c);
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Receipts by Account: Acme Tools, 07/01/1992 to 06/30/1993");
    int windows = 0;
    Desktop->ForEach([&](TView* v) { windows += dynamic_cast<TReportWindow*>(v) != nullptr; });
    EXPECT_EQ(windows, 2);

    std::vector<std::string> first, paged;
    std::string printed;
    Screen.Then([&] {
        first = Report();
        Screen.Key(kbPgDn);
    });
    Screen.Then([&] {
        paged = Report();
        // Print to LPT2.
        Screen.Keys({kbCtrlP, kbDown, kbEnter});
    });
    Screen.Then([&] {
        printed = Message();
        Screen.Key(kbEnter);
    });
    const std::string bytes = Front()->Viewer->PrinterBytes();
    Run();
    EXPECT_TRUE(first[0].starts_with(Rule(1)));
    EXPECT_NE(first[1].find("Acme Tools Receipts By Account"), std::string::npos);
    EXPECT_NE(first[6].find("10    Jane Doe"), std::string::npos) << first[6];
    EXPECT_EQ(paged[0], first.back());
    EXPECT_EQ(printed, "\x03The report was printed.\r\x03" + ports.File(2));
    EXPECT_EQ(FileText(ports.File(2)), bytes);
    EXPECT_EQ(bytes, Printed([&](TPrinter& p) { WriteAccounts(p, *c, AccountDefaults(*c)); }));
}

// The second line of "The report was printed.": a path as it is, a
// command as the command.
TEST(ReportDestinationTest, APortIsNamedAsAPathOrACommand) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"LPT1.PRN", "LPT1.PRN"},
        {"/dev/usb/lp0", "/dev/usb/lp0"},
        {"|lp -d office", "the command lp -d office"},
        {"|  lp", "the command lp"},
    };
    for (const auto& [destination, told] : cases)
        EXPECT_EQ(DestinationText(destination), told) << destination;
}

} // namespace
