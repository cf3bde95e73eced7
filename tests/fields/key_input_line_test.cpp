/*
 * Runs Valid on a key line inside a dialog and checks that an empty text alone is refused, with a
 * message and the focus, unless the command is cmCancel or cmValid.
 */
#include "fields/key_input_line.h"

#include "fields/field_scenario.h"

namespace {

using KeyInputLineTest = FieldScenario;

TEST_F(KeyInputLineTest, OnlyAnEmptyTextIsRefused) {
    auto* line = Place(new TKeyInputLine(TRect(2, 4, 20, 5), 80), "");
    TOutcome out = Check(*line);
    EXPECT_FALSE(out.Result);
    EXPECT_EQ(out.Message, "This field cannot be empty.");
    EXPECT_TRUE(out.Focused);

    // A single blank passes: the text is not trimmed before the test for empty.
    for (const char* text : {" ", "Acme Tools"}) {
        line = Place(new TKeyInputLine(TRect(2, 4, 20, 5), 80), text);
        out = Check(*line);
        EXPECT_TRUE(out.Result) << text;
        EXPECT_EQ(out.Message, "");
    }
    for (const std::uint16_t command : {cmCancel, cmValid}) {
        line = Place(new TKeyInputLine(TRect(2, 4, 20, 5), 80), "");
        EXPECT_TRUE(Check(*line, command).Result);
    }
}

} // namespace
