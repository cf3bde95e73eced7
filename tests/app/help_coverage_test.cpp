// The help file the build makes, against the program: every help context
// has a real topic, every cross reference leads to one, and the index leads
// to them all; the topic of the command line names what the usage text does.
#include "app/command_help.h"
#include "app/data_commands.h"
#include "app/rcpt_app.h"
#include "app/report_command.h"
#include "database/data_collection.h"
#include "database/form.h"
#include "helpc/context_table.h"
#include "helpfile/help_file.h"
#include "ids/help_contexts.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"
#include "streams/dos_stream.h"
#include "ui/dialogs/dialog.h"
#include "ui/menus/menu.h"
#include "ui/menus/menu_bar.h"

#include "app/app_scenario.h"

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The contexts of the shared table, by name, read as the help compiler
// reads them.
std::map<std::string, std::uint16_t> ContextTable() {
    TContextTable table;
    std::vector<THelpMessage> messages;
    EXPECT_TRUE(table.Read(TILLWRT_SOURCE_DIR "/src/ids/help_contexts.h", messages));
    return table.All();
}

std::string TextOf(THelpTopic& t) {
    std::string text;
    for (const TParagraph* p = t.Paragraphs; p; p = p->Next)
        text += p->Text;
    return text;
}

// The words of a text: runs of letters, digits and hyphens, so that options
// such as --by-day stay whole; line breaks, blanks and punctuation part them.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-')
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// The commands of a text, the words that follow "tillwrt", and its options,
// the words --name and -o.
std::set<std::string> Commands(const std::vector<std::string>& words) {
    std::set<std::string> out;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "tillwrt")
            out.insert(words[i + 1]);
    return out;
}

std::set<std::string> Options(const std::vector<std::string>& words) {
    std::set<std::string> out;
    for (const std::string& w : words)
        if (w == "-o" || (w.size() > 2 && w.compare(0, 2, "--") == 0))
            out.insert(w);
    return out;
}

class HelpCoverageTest : public AppScenario {
protected:
    void SetUp() override {
        AppScenario::SetUp();
        RegisterHelpFile();
        auto stream = std::make_unique<TDosStream>(TILLWRT_HELP_FILE, stOpenRead);
        ASSERT_EQ(stream->Status, 0) << TILLWRT_HELP_FILE;
        File = std::make_unique<THelpFile>(std::move(stream));
        Invalid = TextOf(*THelpFile::InvalidTopic());
    }

    // True when topic from holds a cross reference to topic to.
    bool LeadsTo(int from, int to) {
        const std::unique_ptr<THelpTopic> t = File->GetTopic(from);
        for (const TCrossRef& r : t->CrossRefs)
            if (r.Ref == to)
                return true;
        return false;
    }

    // The text of topic n with its paragraphs on lines of their own.
    std::string LinesOf(int n) {
        const std::unique_ptr<THelpTopic> t = File->GetTopic(n);
        std::string text;
        for (const TParagraph* p = t->Paragraphs; p; p = p->Next)
            text += p->Text + '\n';
        return text;
    }

    // True when topic n is in the file.
    bool HasTopic(int n) {
        const std::unique_ptr<THelpTopic> t = File->GetTopic(n);
        return TextOf(*t) != Invalid;
    }

    // The contexts of a view and all its subviews, every one the help
    // window would be asked for.
    static void ContextsOf(TView& v, std::set<int>& out) {
        out.insert(v.HelpCtx);
        if (auto* g = dynamic_cast<TGroup*>(&v))
            for (const auto& sub : g->Subviews())
                ContextsOf(*sub, out);
    }

    static void ContextsOf(const TMenu* menu, std::set<int>& out) {
        for (const TMenuItem* i = menu ? menu->Items : nullptr; i; i = i->Next) {
            if (i->IsLine())
                continue;
            out.insert(i->HelpCtx);
            ContextsOf(i->SubMenu, out);
        }
    }

    std::unique_ptr<THelpFile> File;
    std::string Invalid;
};

TEST_F(HelpCoverageTest, EveryContextOfTheTableHasARealTopic) {
    const std::map<std::string, std::uint16_t> table = ContextTable();
    ASSERT_GT(table.size(), 70u);
    for (const auto& [name, number] : table) {
        if (number == hcHelp)
            continue; // the help window itself, which asks for help on help
        const std::unique_ptr<THelpTopic> t = File->GetTopic(number);
        const std::string text = TextOf(*t);
        EXPECT_NE(text, Invalid) << name << " has no topic";
        // A title and at least a sentence of text.
        EXPECT_GT(text.size(), 60u) << name;
    }
}

TEST_F(HelpCoverageTest, EveryCrossReferenceLeadsToATopicAndTheIndexLeadsToAll) {
    std::set<int> topics;
    for (int n = 0; n < File->Index->Size; ++n)
        if (File->Index->Position(n) > 0)
            topics.insert(n);
    for (const int n : topics) {
        const std::unique_ptr<THelpTopic> t = File->GetTopic(n);
        for (const TCrossRef& r : t->CrossRefs)
            EXPECT_TRUE(topics.count(static_cast<std::uint16_t>(r.Ref))) << n << " -> " << r.Ref;
    }
    std::set<int> indexed;
    const std::unique_ptr<THelpTopic> index = File->GetTopic(hcHelpIndex);
    for (const TCrossRef& r : index->CrossRefs)
        indexed.insert(r.Ref);
    for (const int n : topics)
        if (n != hcNoContext && n != hcHelpIndex) {
            EXPECT_TRUE(indexed.count(n)) << "the index does not lead to " << n;
        }
}

TEST_F(HelpCoverageTest, EveryContextTheProgramCarriesHasATopic) {
    TRcptApp app;
    std::set<int> carried;
    ContextsOf(MenuBar->Menu, carried);
    // The views the program builds for its commands, with every field.
    TDataCollection c(10, 10, sizeof(TDataRec), StringKey, "Acme", ReceiptKey2Ofs, 1992, 7);
    const std::unique_ptr<TDialog> dialogs[] = {
        std::unique_ptr<TDialog>(JournalDialog(c)), std::unique_ptr<TDialog>(CashReportDialog(c)),
        std::unique_ptr<TDialog>(AccountsDialog(c)), std::unique_ptr<TDialog>(MakeForm())};
    for (const auto& d : dialogs)
        ContextsOf(*d, carried);
    for (const int n : {hcCalculator, hcCalendar, hcListKeyDBox, hcFindRecordDBox, hcFOFileNewDBox,
                        hcFOpen, hcFCChDirDBox, hcOMMouseDBox, hcOCColorsDBox, hcReportWindow})
        carried.insert(n);
    EXPECT_GT(carried.size(), 30u);
    for (const int n : carried)
        EXPECT_TRUE(HasTopic(n)) << "context " << n << " has no topic";
}

// Topics that no view names are found through the topics that tell of them,
// not only through the index.
TEST_F(HelpCoverageTest, TopicsAreReachedFromTheTopicsThatTellOfThem) {
    const std::pair<int, int> links[] = {
        {hcHelpIndex, hcCommandLine}, {hcProgHistory, hcCommandLine}, {hcSAbout, hcProgHistory},
        {hcSAbout, hcFuture},         {hcProgHistory, hcFuture},      {hcFuture, hcProgHistory},
    };
    for (const auto& [from, to] : links) {
        ASSERT_TRUE(HasTopic(from)) << from;
        ASSERT_TRUE(HasTopic(to)) << to;
        EXPECT_TRUE(LeadsTo(from, to)) << from << " does not lead to " << to;
    }
}

// The command-line topic tells of every command and option of the usage
// text, and names no option the program does not take.
TEST_F(HelpCoverageTest, TheCommandLineTopicNamesTheCommandsAndOptionsOfTheUsage) {
    const std::vector<std::string> usage =
        Words("tillwrt --help\ntillwrt --version\n" + ProgramUsage());
    const std::vector<std::string> topic = Words(LinesOf(hcCommandLine));
    const std::set<std::string> commands = Commands(usage);
    // --help, --version, new, export, import and the three reports.
    ASSERT_GE(commands.size(), 8u);
    const std::set<std::string> told = Commands(topic);
    for (const std::string& c : commands)
        EXPECT_TRUE(told.count(c)) << "tillwrt " << c << " is not in the topic";
    const std::set<std::string> options = Options(usage);
    ASSERT_GT(options.size(), 30u);
    EXPECT_EQ(Options(topic), options);
}

} // namespace
