/*
 * Compiles small help sources with CompileHelp and checks either the exact list of messages it
 * gives or the help file it writes, read back as raw bytes and through THelpFile. The fixture
 * makes a scratch directory and enters it, SetUp writes the contexts header there, and Compile and
 * Open then work by relative names, so the expected messages hold no scratch path. Paragraphs and
 * Refs turn a loaded topic into plain values that can be compared whole. The steps of one test
 * share the files in that directory: a second compile replaces the output of the first, so what is
 * needed of it must be read before.
 */
#include "helpfile/help_image.h"

#include "helpc/help_compiler.h"
#include "helpfile/help_file.h"
#include "helpfile/help_topic.h"
#include "platform/files.h"
#include "streams/dos_stream.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Errors = std::vector<std::string>;
// A paragraph as (Wrap, Text) and a cross reference as (Ref, Offset, Length).
using Para = std::pair<bool, std::string>;
using Ref = std::tuple<int, int, int>;

// The values serve the limits under test: 4 is left out, and hcBeyond is one more than 16380, the
// highest topic the index takes. hcNoContext is not listed here, yet the tests use it as topic 0
// without an error.
const char* const Contexts = "// Help contexts of the tests.\n"
                             "enum : std::uint16_t {\n"
                             "    hcA = 1,\n"
                             "    hcB = 2,\n"
                             "    hcC = 3,\n"
                             "    hcFar = 5, // 4 is no context\n"
                             "    hcBeyond = 16381,\n"
                             "    hcHelp = 65535,\n"
                             "};\n";

// Binary mode keeps the bytes as they are, which the comparisons of whole help files need. A file
// that cannot be opened gives an empty string, not a failure.
std::string ReadAll(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& name, const std::string& text) {
    // A bare name such as contexts.h has no parent path, and there is then no directory to make.
    if (name.has_parent_path())
        fs::create_directories(name.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a compile reads it.
    std::ofstream(name, std::ios::binary) << text;
}

// Walks the chain from its first paragraph to the null Next and copies the texts, so the result
// does not depend on the topic living on.
std::vector<Para> Paragraphs(const THelpTopic& topic) {
    std::vector<Para> result;
    for (const TParagraph* p = topic.Paragraphs; p; p = p->Next)
        result.emplace_back(p->Wrap, p->Text);
    return result;
}

// Offsets count from 1 over the text of the whole topic, not within a paragraph; the tests below
// work out examples.
std::vector<Ref> Refs(const THelpTopic& topic) {
    std::vector<Ref> result;
    for (const TCrossRef& r : topic.CrossRefs)
        result.emplace_back(r.Ref, r.Offset, r.Length);
    return result;
}

// Each test compiles in a scratch directory of its own, with the contexts
// above in contexts.h, into TILLWRT.HLP.
class HelpcTest : public ::testing::Test {
protected:
    // The order of these three members matters: Dir is taken from Scratch and InDir from Dir. They
    // go in reverse, so InDir is gone before Scratch removes the directory.
    TScratchDir Scratch{"helpc"};
    fs::path Dir = Scratch.Path();
    TCurrentDir InDir{Dir};

    void SetUp() override { WriteFile("contexts.h", Contexts); }

    // Hands back the messages and checks on each call that CompileHelp returned true exactly when
    // it gave none, so the tests need to compare only the list.
    Errors Compile(const std::vector<std::string>& sources,
                   const std::string& header = "contexts.h",
                   const std::string& out = "TILLWRT.HLP") {
        Errors errors;
        const bool ok = CompileHelp(sources, header, out, errors);
        EXPECT_EQ(ok, errors.empty());
        return errors;
    }
    // Compiles one source text as help/a.txt.
    Errors CompileText(const std::string& text) {
        // Overwrites the source of an earlier call. The name given here is the one that stands
        // before the line number in the expected messages.
        WriteFile("help/a.txt", text);
        return Compile({"help/a.txt"});
    }
    // Reads the default output name of Compile, so a test that passes another name cannot use it.
    static std::unique_ptr<THelpFile> Open() {
        return std::make_unique<THelpFile>(std::make_unique<TDosStream>("TILLWRT.HLP", stOpenRead));
    }
};

// One faulty source with the full list of messages it must give; a message too many or in another
// order fails as well as a missing one. What names the case in a failure.
struct TRefusal {
    const char* What;
    std::string Source;
    Errors Expected;
};

TEST_F(HelpcTest, RefusesFaultySourcesNamingEachPlace) {
    // After one leading space these make 79 characters, one too many. The doubled braces case has
    // 1 + 76 characters and then {{}}, shown as two, which is 79 again although the source line
    // has 81.
    const std::string xs78(78, 'x');
    const TRefusal cases[] = {
        {"unknown topic name; its references are still checked",
         ".topic hcNope\nSee {B:hcB}.\n",
         {"help/a.txt:1: unknown help context hcNope",
          "help/a.txt:2: cross reference to hcB, which no topic defines"}},
        {"topic without a name",
         ".topic\nText.\n",
         {"help/a.txt:1: .topic needs a help context name"}},
        {"topic with two names",
         ".topic hcA hcB\n",
         {"help/a.txt:1: .topic takes one help context name"}},
        {"the help window's own context",
         ".topic hcHelp\nText.\n",
         {"help/a.txt:1: hcHelp is the help window itself and has no topic"}},
        {"a number the index cannot hold",
         ".topic hcBeyond\n",
         {"help/a.txt:1: hcBeyond (16381) is beyond the highest topic 16380"}},
        {"topic defined twice",
         ".topic hcA\nOne.\n.topic hcA\nTwo.\n",
         {"help/a.txt:3: topic hcA is defined twice (first at help/a.txt:1)"}},
        {"unknown name in a cross reference",
         ".topic hcA\nSee {it:hcNope}.\n",
         {"help/a.txt:2: unknown help context hcNope in a cross reference"}},
        {"cross references to topics no source defines",
         ".topic hcA\nSee {B:hcB} and {the window:hcHelp}.\n",
         {"help/a.txt:2: cross reference to hcB, which no topic defines",
          "help/a.txt:2: cross reference to hcHelp, which no topic defines"}},
        {"unwrapped line of 79 characters",
         ".topic hcA\n " + xs78 + "\n",
         {"help/a.txt:2: unwrapped line of 79 characters (at most 78)"}},
        {"unwrapped line counted as shown: doubled braces are one character",
         ".topic hcA\n " + xs78.substr(2) + "{{}}\n",
         {"help/a.txt:2: unwrapped line of 79 characters (at most 78)"}},
        {"text before the first topic, named once",
         "# Comments and blank lines are fine.\n\nStray text\nmore stray\n.topic hcA\nText.\n",
         {"help/a.txt:3: text before the first .topic"}},
        {"unclosed braces: at the line's end, and before another one",
         ".topic hcA\nSee {it:hcA\nand {more {x:hcA}.\n",
         {"help/a.txt:2: unclosed '{'", "help/a.txt:3: unclosed '{'"}},
        {"closing braces without an opening one",
         ".topic hcA\na } b {x:hcA}}\n",
         {"help/a.txt:2: '}' without '{'", "help/a.txt:2: '}' without '{'"}},
        {"empty cross reference text",
         ".topic hcA\nSee {:hcA}.\n",
         {"help/a.txt:2: cross reference with empty text"}},
        {"cross references without a topic",
         ".topic hcA\n{text} and {text: }\n",
         {"help/a.txt:2: cross reference names no topic",
          "help/a.txt:2: cross reference names no topic"}},
        {"cross reference text of 256 characters",
         ".topic hcA\n{" + std::string(256, 'r') + ":hcA}\n",
         {"help/a.txt:2: cross reference text of 256 characters (at most 255)"}},
        {"characters code page 437 lacks",
         ".topic hcA\nPrice: 5 \xE2\x82\xAC, 6 \xE2\x80\x9Cquoted\xE2\x80\x9D.\n",
         {"help/a.txt:2: character '\xE2\x82\xAC' (U+20AC) is not in code page 437",
          "help/a.txt:2: character '\xE2\x80\x9C' (U+201C) is not in code page 437",
          "help/a.txt:2: character '\xE2\x80\x9D' (U+201D) is not in code page 437"}},
        {"control characters",
         ".topic hcA\nTab\there\x7F\n",
         {"help/a.txt:2: control character U+0009", "help/a.txt:2: control character U+007F"}},
        {"bytes that are not UTF-8: Latin-1, a lone continuation, an overlong form",
         ".topic hcA\nCaf\xE9 \x80 \xC0\xAF.\n",
         {"help/a.txt:2: byte 0xE9 is not valid UTF-8",
          "help/a.txt:2: byte 0x80 is not valid UTF-8",
          "help/a.txt:2: byte 0xC0 is not valid UTF-8",
          "help/a.txt:2: byte 0xAF is not valid UTF-8"}},
        {"the glyph whose byte is the line break",
         ".topic hcA\nA \xE2\x99\xAA note.\n",
         {"help/a.txt:2: character '\xE2\x99\xAA' (U+266A) is the help file's line break and "
          "cannot be shown"}},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.What);
        // Without this, a file left by an earlier row would make the check after the compile fail
        // for the wrong row. Removing a file that is not there is no error.
        fs::remove("TILLWRT.HLP");
        EXPECT_EQ(CompileText(c.Source), c.Expected);
        EXPECT_FALSE(fs::exists("TILLWRT.HLP"));
    }
}

// The unreadable source in the middle must not end the run: b.txt is still read, and its second
// hcA is traced back to the first in a.txt. hcC is a known context, so its fault is the missing
// topic and not the name.
TEST_F(HelpcTest, NamesAllFaultsOfAllSourcesInTheirOrder) {
    WriteFile("help/a.txt", ".topic hcA\nOne.\n\n\n.topic hcB\nSee {it:hcNope}.\n");
    WriteFile("help/b.txt", ".topic hcA\nAgain {x:hcC}.\n");
    const Errors errors = Compile({"help/a.txt", "help/missing.txt", "help/b.txt"});
    EXPECT_EQ(errors, (Errors{"help/a.txt:6: unknown help context hcNope in a cross reference",
                              "help/missing.txt: cannot read the file",
                              "help/b.txt:1: topic hcA is defined twice (first at help/a.txt:1)",
                              "help/b.txt:2: cross reference to hcC, which no topic defines"}));
    EXPECT_FALSE(fs::exists("TILLWRT.HLP"));
}

TEST_F(HelpcTest, RefusesAFaultyContextsHeader) {
    const std::pair<std::string, Errors> cases[] = {
        {"enum {\n};\n", {"contexts.h: defines no help contexts"}},
        {"enum {\n    hcA = 1,\n    hcB = 70000,\n    hcC = 1 + 2,\n    hcA = 3,\n};\n",
         {"contexts.h:3: the value of hcB is not a number from 0 to 65535",
          "contexts.h:4: the value of hcC is not a number from 0 to 65535",
          "contexts.h:5: hcA is defined twice (first at line 2)"}},
    };
    // Sources are not read against a faulty table: their faults would only repeat it.
    WriteFile("help/a.txt", ".topic hcA\nSee {x:hcNope}.\n");
    for (const auto& [header, expected] : cases) {
        SCOPED_TRACE(header);
        // Replaces the good header that SetUp wrote.
        WriteFile("contexts.h", header);
        EXPECT_EQ(Compile({"help/a.txt"}), expected);
        EXPECT_FALSE(fs::exists("TILLWRT.HLP"));
    }
    EXPECT_EQ(Compile({"help/a.txt"}, "none.h"), (Errors{"none.h: cannot read the help contexts"}));
}

TEST_F(HelpcTest, CompilesParagraphsCrossReferencesAndTheIndex) {
    // The source gathers the layout rules. Blank lines after .topic and before the next one
    // vanish, and three in a row become a single "\r" paragraph. Spaces at a line's end are
    // dropped before the joining space is put in. Neighbouring indented lines become one unwrapped
    // paragraph with "\r" between them. The space in "{x: hcA}" is not part of the name, and the
    // last line counts without a line break.
    const Errors errors = CompileText("# Comment lines are passed over.\n"
                                      ".topic hcA\n"
                                      "\n"
                                      "\n"
                                      " Title line\n"
                                      "\n"
                                      "First line of a paragraph   \n"
                                      "# A comment inside does not end it.\n"
                                      "joined with {the next:hcFar} and {{braces}}.\n"
                                      "\n"
                                      "\n"
                                      "\n"
                                      "  indented {x: hcA}\n"
                                      "  second\n"
                                      "Wrapped again.\n"
                                      "\n"
                                      "\n"
                                      ".topic hcFar\n"
                                      "Only {back to A:hcA}.\n"
                                      ".topic hcNoContext\n"
                                      "Topic zero.");
    ASSERT_EQ(errors, Errors{});

    const std::string bytes = ReadAll("TILLWRT.HLP");
    // Stops here on a short file, since the next steps read 12 bytes from it.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), "FBHF");
    TMemoryStream head(bytes.data(), 12);
    head.Seek(4);
    // The number at 4 counts the bytes that follow it: the whole file less the 4 letters and the
    // number's own 4 bytes. The index position comes right after it, so the two reads must stay in
    // this order.
    EXPECT_EQ(head.ReadS32(), static_cast<std::int32_t>(bytes.size() - 8));
    const std::int32_t indexPos = head.ReadS32();
    // The index record ends the file: its type number, Size and 6 positions.
    EXPECT_EQ(static_cast<std::size_t>(indexPos) + 2 + 2 + 6 * 4, bytes.size());

    auto file = Open();
    EXPECT_EQ(file->IndexPos, indexPos);
    // The size is the highest topic defined plus one, here 5 + 1, and not the highest context in
    // the header, which is 65535. It is an ASSERT because slots 0 and 5 are read next.
    ASSERT_EQ(file->Index->Size, 6);
    // The records stand in the order of the source, the first at 12.
    EXPECT_EQ(file->Index->Index, (std::vector<std::int32_t>{file->Index->Index[0], 12, 0, 0, 0,
                                                             file->Index->Index[5]}));
    // Slots 0 and 5 were compared with themselves above, so their order is checked here: hcA at
    // 12, then hcFar, then hcNoContext, as in the source and not by number.
    EXPECT_GT(file->Index->Index[5], 12);
    EXPECT_GT(file->Index->Index[0], file->Index->Index[5]);

    auto a = file->GetTopic(1);
    EXPECT_EQ(
        Paragraphs(*a),
        (std::vector<Para>{{false, " Title line"},
                           {false, "\r"},
                           {true, "First line of a paragraph joined with the next and {braces}."},
                           {false, "\r"},
                           {false, "  indented x\r  second"},
                           {true, "Wrapped again."}}));
    // "the next": 11 + 1 characters before its paragraph and 38 in it; "x":
    // 12 + 60 + 1 before and 11 in it.
    EXPECT_EQ(Refs(*a), (std::vector<Ref>{{5, 51, 8}, {1, 85, 1}}));
    // As the viewer places them at a width of 30.
    EXPECT_EQ(TopicLines(*a, 30),
              (std::vector<std::string>{" Title line", "", "First line of a paragraph ",
                                        "joined with the next and ", "{braces}.", "",
                                        "  indented x", "  second", "Wrapped again."}));
    TPoint loc;
    std::uint8_t length = 0;
    std::int16_t ref = 0;
    a->GetCrossRef(1, loc, length, ref);
    EXPECT_EQ(loc, (TPoint{12, 4}));
    a->GetCrossRef(2, loc, length, ref);
    EXPECT_EQ(loc, (TPoint{11, 7}));

    auto far = file->GetTopic(5);
    EXPECT_EQ(Paragraphs(*far), (std::vector<Para>{{true, "Only back to A."}}));
    // "Only " is 5 characters, so the reference starts at 6, and "back to A" is 9 long. It leads
    // back to a topic defined earlier, while the one to hcFar in topic 1 leads forward.
    EXPECT_EQ(Refs(*far), (std::vector<Ref>{{1, 6, 9}}));
    EXPECT_EQ(Paragraphs(*file->GetTopic(0)), (std::vector<Para>{{true, "Topic zero."}}));
}

TEST_F(HelpcTest, LimitsAreInclusive) {
    // 78 characters as shown, the source being longer; a reference text of 255.
    const std::string unwrapped = " " + std::string(73, 'u') + "{{{ab:hcA}}}";
    const std::string longRef(255, 'r');
    // Of three opening braces the first two are one shown brace and the third opens the reference;
    // of three closing ones the first ends it and the other two are one shown brace. That shows 1
    // + 73 + 4 = 78 characters from 86 in the source.
    ASSERT_EQ(CompileText(".topic hcA\n" + unwrapped + "\n{" + longRef + ":hcA}\n"), Errors{});
    // The file object goes at the end of this statement, while the topic is still read below.
    auto topic = Open()->GetTopic(1);
    EXPECT_EQ(Paragraphs(*topic),
              (std::vector<Para>{{false, " " + std::string(73, 'u') + "{ab}"}, {true, longRef}}));
    // 74 characters and the shown brace stand before "ab", which gives 76. The long reference
    // starts the next paragraph at 78 + 1 = 79, so nothing is counted between paragraphs.
    EXPECT_EQ(Refs(*topic), (std::vector<Ref>{{1, 76, 2}, {1, 79, 255}}));
}

TEST_F(HelpcTest, ConvertsUtf8ToCodePage437) {
    // é, ½, ░, ≡, and ♥, whose byte is a display glyph below 32.
    ASSERT_EQ(CompileText(".topic hcA\nCaf\xC3\xA9 \xC2\xBD \xE2\x96\x91\xE2\x89\xA1 "
                          "{\xE2\x99\xA5:hcA}\n"),
              Errors{});
    auto topic = Open()->GetTopic(1);
    // Ten characters stand before the heart, so its offset is 11; counted in UTF-8 bytes it would
    // be 17.
    EXPECT_EQ(Paragraphs(*topic), (std::vector<Para>{{true, "Caf\x82 \xAB \xB0\xF0 \x03"}}));
    // Offsets and lengths count code page 437 characters, not UTF-8 bytes.
    EXPECT_EQ(Refs(*topic), (std::vector<Ref>{{1, 11, 1}}));
}

TEST_F(HelpcTest, LineEndsAndAByteOrderMarkDoNotChangeTheFile) {
    const std::string source = ".topic hcA\n Title\n\nText {x:hcA}\nmore.\n";
    ASSERT_EQ(CompileText(source), Errors{});
    // Must be read before the second compile, which writes to the same name.
    const std::string plain = ReadAll("TILLWRT.HLP");
    std::string crlf = "\xEF\xBB\xBF";
    // Puts "\r\n" for each line break after the byte order mark. Comparing the whole files then
    // covers the texts, the offsets and the index at once.
    for (char c : source)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_EQ(CompileText(crlf), Errors{});
    EXPECT_EQ(ReadAll("TILLWRT.HLP"), plain);
}

TEST_F(HelpcTest, NoSourcesGiveAnEmptyIndex) {
    // An empty list of sources is no fault and still writes a file. In the 16 bytes expected, the
    // first number is 16 - 8 = 8 and the index stands at 12; the length is given because the text
    // holds zero bytes.
    ASSERT_EQ(Compile({}), Errors{});
    // The header and an index record of Size 0.
    EXPECT_EQ(ReadAll("TILLWRT.HLP"), std::string("FBHF\x08\0\0\0\x0C\0\0\0\x11\x27\0\0", 16));
    EXPECT_EQ(Open()->Index->Size, 0);
}

// Uses the header of the program itself, so the numbers below change with it: hcHelpIndex is 1071,
// which makes the index size 1072, and hcHelpHelp is 1070.
TEST_F(HelpcTest, ReadsTheProgramsHelpContexts) {
    const std::string header = std::string(TILLWRT_SOURCE_DIR) + "/src/ids/help_contexts.h";
    WriteFile("help/a.txt", ".topic hcNoContext\nZero.\n.topic hcHelpIndex\n"
                            "See {help on help:hcHelpHelp}.\n.topic hcHelpHelp\nHelp.\n");
    ASSERT_EQ(Compile({"help/a.txt"}, header), Errors{});
    auto file = Open();
    EXPECT_EQ(file->Index->Size, 1072);
    EXPECT_EQ(Refs(*file->GetTopic(1071)), (std::vector<Ref>{{1070, 5, 12}}));
    EXPECT_EQ(Paragraphs(*file->GetTopic(1070)), (std::vector<Para>{{true, "Help."}}));
}

// Fails the rename that puts the new file in place.
struct TNoRename : TFileSystem {
    int Rename(const std::string&, const std::string&) override {
        // The compiler's message is expected to end in the text for this error, "Permission
        // denied", so errno must be set along with the -1.
        errno = EACCES;
        return -1;
    }
};

TEST_F(HelpcTest, AnOlderOutputStaysUnlessTheWholeFileWasWritten) {
    const std::string good = ".topic hcA\nText.\n";
    WriteFile("help/a.txt", good);
    WriteFile("TILLWRT.HLP", "older");

    // a.txt is good and comes first, so this also shows that a fault in a later source keeps the
    // earlier ones from reaching the output.
    WriteFile("help/b.txt", ".topic hcB\nBad {.\n");
    EXPECT_EQ(Compile({"help/a.txt", "help/b.txt"}), (Errors{"help/b.txt:2: unclosed '{'"}));
    EXPECT_EQ(ReadAll("TILLWRT.HLP"), "older");

    TNoRename noRename;
    {
        // The inner block ends the guard before noRename goes and before the compiles below, which
        // need the real rename.
        const TFileSystemGuard seam(&noRename);
        EXPECT_EQ(Compile({"help/a.txt"}),
                  (Errors{"TILLWRT.HLP: cannot write the help file: Permission denied"}));
    }
    EXPECT_EQ(ReadAll("TILLWRT.HLP"), "older");
    // The directory none does not exist and must not be made. The count that follows allows three
    // entries: contexts.h, help and TILLWRT.HLP.
    EXPECT_EQ(Compile({"help/a.txt"}, "contexts.h", "none/TILLWRT.HLP"),
              (Errors{"none/TILLWRT.HLP: cannot write the help file: No such file or directory"}));
    // The file written beside it is gone again each time.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator("."), fs::directory_iterator()).size(),
              3u);

    // With the real rename back, the same source now replaces the older file, so the refusals
    // above came from the failures and not from the output being there.
    ASSERT_EQ(Compile({"help/a.txt"}), Errors{});
    EXPECT_EQ(Paragraphs(*Open()->GetTopic(1)), (std::vector<Para>{{true, "Text."}}));
}

} // namespace
