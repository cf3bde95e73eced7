#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Cp437Test, Cp437TextKeepsWhatADataFileCanHoldAndSaysWhyNot) {
    const struct {
        const char* Utf8;
        std::optional<std::string> Text; // nullopt: refused
        const char* Why;
    } cases[] = {
        {"", "", ""},
        {"Acme Tools, 12 Main St.", "Acme Tools, 12 Main St.", ""},
        {"Caf\xC3\xA9 \xC2\xBD", "Caf\x82 \xAB", ""},
        {"\xE2\x96\x91", "\xB0", ""}, // a shade block, above ASCII
        {"\xE2\x82\xAC 5", std::nullopt, "holds \xE2\x82\xAC, which a data file cannot keep"},
        {"a\nb", std::nullopt, "holds a control character, which a data file cannot keep"},
        {"a\x7F", std::nullopt, "holds a control character, which a data file cannot keep"},
        {"\xC3", std::nullopt, "holds a byte that starts no UTF-8 character"},     // cut short
        {"\xC0\xAF", std::nullopt, "holds a byte that starts no UTF-8 character"}, // overlong
        {"ok \xFF", std::nullopt, "holds a byte that starts no UTF-8 character"},
        // Runs of ASCII are copied whole: characters beyond them at either
        // end, side by side, and a refusal after a long run.
        {"\xC3\xA9\xC3\xA9x\xC3\xA9", "\x82\x82x\x82", ""},
        {"\xC2\xBD"
         "abc",
         "\xAB"
         "abc",
         ""},
        {"0123456789012345678901234567890\t", std::nullopt,
         "holds a control character, which a data file cannot keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Utf8);
        std::string why = "(unchanged)";
        EXPECT_EQ(Cp437Text(c.Utf8, why), c.Text);
        EXPECT_EQ(why, c.Text ? "(unchanged)" : c.Why);
    }
}

// Each byte as the code point the table gives it, one at a time: the way
// every text was turned before runs of ASCII were copied whole.
std::string OneByOne(std::string_view cp437) {
    std::string out;
    for (const unsigned char c : cp437)
        AppendUtf8(out, c == 0 ? U' ' : Cp437ToUnicode(c));
    return out;
}

// Texts that put one byte at every place of runs of ASCII longer than the
// eight bytes looked at together, and twice side by side.
std::vector<std::string> WithByte(char c) {
    const std::string ascii = "Acme Tools, 12 Main";
    std::vector<std::string> texts = {std::string(1, c), std::string(2, c) + "yz"};
    for (std::size_t at = 0; at <= ascii.size(); ++at)
        texts.push_back(ascii.substr(0, at) + c + ascii.substr(at));
    return texts;
}

TEST(Cp437Test, Cp437ToUtf8TurnsEveryByteAsTheTableSaysWhereverItStands) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        for (const std::string& text : WithByte(static_cast<char>(b))) {
            EXPECT_EQ(Cp437ToUtf8(text), OneByOne(text));
            std::string out = "kept,";
            AppendCp437AsUtf8(out, text);
            EXPECT_EQ(out, "kept," + OneByOne(text));
        }
    }
}

TEST(Cp437Test, Cp437TextTakesBackEveryCharacterAndRefusesControlsWhereverTheyStand) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const bool control = b < 32 || b == 127;
        for (const std::string& text : WithByte(static_cast<char>(b))) {
            std::string why;
            // The control characters' UTF-8 is their byte; the glyphs the
            // screen shows for them are other characters.
            const std::string utf8 = control ? text : Cp437ToUtf8(text);
            EXPECT_EQ(Cp437Text(utf8, why), control ? std::nullopt : std::optional(text));
            EXPECT_EQ(why,
                      control ? "holds a control character, which a data file cannot keep" : "");
            if (b >= 0x80) {
                why.clear();
                EXPECT_EQ(Cp437Text(text, why), std::nullopt);
                EXPECT_EQ(why, "holds a byte that starts no UTF-8 character");
            }
        }
    }
}

TEST(Cp437Test, IsPrintableAsciiFindsAnyOtherByteWhereverItStands) {
    EXPECT_TRUE(IsPrintableAscii(""));
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const bool printable = b >= 32 && b < 127;
        for (const std::size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 64, 65, 70})
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, '~');
                text[at] = static_cast<char>(b);
                ASSERT_EQ(IsPrintableAscii(text), printable) << length << " " << at;
            }
    }
}

} // namespace
