// The help file the build makes, against the program: every help context
// has a real topic, every cross reference leads to one, and the index leads
// to them all.
#include "app/rcpt_app.h"
#include "database/data_collection.h"
#include "database/form.h"
#include "help/file/help_file.h"
#include "help/help_contexts.h"
#include "helpc/context_table.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"
#include "tv/dialogs/dialog.h"
#include "tv/menus/menu.h"
#include "tv/menus/menu_bar.h"
#include "tv/objects/dos_stream.h"

#include "app/app_scenario.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// The contexts of the shared table, by name, read as the help compiler
// reads them.
std::map<std::string, std::uint16_t> ContextTable() {
    TContextTable table;
    std::vector<THelpMessage> messages;
    EXPECT_TRUE(table.Read(TILLWRT_SOURCE_DIR "/src/help/help_contexts.h", messages));
    return table.All();
}

std::string TextOf(THelpTopic& t) {
    std::string text;
    for (const TParagraph* p = t.Paragraphs; p; p = p->Next)
        text += p->Text;
    return text;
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
                        hcFOpen, hcFCChDirDBox, hcOMMouseDBox, hcOCColorsDBox})
        carried.insert(n);
    EXPECT_GT(carried.size(), 30u);
    for (const int n : carried)
        EXPECT_TRUE(HasTopic(n)) << "context " << n << " has no topic";
    CloseAbout();
}

} // namespace
