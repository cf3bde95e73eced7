#include "app/command_help.h"
#include "app/data_command_scenario.h"
#include "app/report_command.h"

#include <regex>
#include <set>

namespace {

// The option words of a text: --name and -o.
std::set<std::string> OptionsIn(const std::string& text) {
    static const std::regex option(R"((^|[^-\w])(--[a-z][a-z-]*|-o)\b)");
    std::set<std::string> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), option);
         m != std::sregex_iterator(); ++m)
        found.insert((*m)[2]);
    return found;
}

class CommandHelpTest : public DataCommandTest {
protected:
    // The command line after "tillwrt", in the scratch directory.
    int RunAny(const std::vector<std::string>& words) {
        return RunWith(IsReportCommand(words[0]) ? ReportCommand : DataCommand, words, Dir);
    }
};

// Each command's --help prints its synopsis and tells of each option there,
// and every option it names is one the command takes.
TEST_F(CommandHelpTest, EachCommandTellsOfTheOptionsItTakes) {
    for (const std::string command : {"new", "export", "import", "journal", "accounts", "cash"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(RunAny({command, "--help"}), 0);
        EXPECT_EQ(Err, "");
        EXPECT_EQ(Out, CommandHelp(command));
        ASSERT_EQ(Out.rfind("usage: tillwrt " + command + " ", 0), 0u) << Out;
        const std::size_t body = Out.find("\n\n");
        ASSERT_NE(body, std::string::npos);
        const std::set<std::string> synopsis = OptionsIn(Out.substr(0, body));
        EXPECT_EQ(OptionsIn(Out.substr(body)), synopsis);
        EXPECT_NE(ProgramUsage().find(Out.substr(7, body - 6)), std::string::npos)
            << "the synopsis of tillwrt --help differs";
        for (const std::string& option : synopsis) {
            RunAny({command, option, "x"});
            EXPECT_EQ(Err.find("unknown option"), std::string::npos) << option << ": " << Err;
        }
    }
    EXPECT_EQ(CommandHelp("bogus"), "");
}

// --help is a value where an option takes one, and ends the command
// anywhere else, before any file is read.
TEST_F(CommandHelpTest, HelpEndsTheCommandWhereverItStands) {
    EXPECT_EQ(RunAny({"journal", "NONE.RCT", "--detail", "--help"}), 0);
    EXPECT_EQ(Out, CommandHelp("journal"));
    EXPECT_EQ(Err, "");
    EXPECT_EQ(RunAny({"journal", "NONE.RCT", "--from", "--help"}), 2);
    EXPECT_NE(Err.find("NONE.RCT"), std::string::npos) << Err;
}

} // namespace
