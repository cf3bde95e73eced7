#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Utf8);
        std::string why = "(unchanged)";
        EXPECT_EQ(Cp437Text(c.Utf8, why), c.Text);
        EXPECT_EQ(why, c.Text ? "(unchanged)" : c.Why);
    }
}

} // namespace
