/*
 * Checks that a value given as UTF-8 text is either stored in a control's record bytes or refused
 * with a reason. Take looks up the taker for a control and runs it on a buffer filled with a
 * marker byte, so the tests can tell stored bytes from untouched ones. The results are compared
 * with fixed bytes and messages, then with what FiscalDateData and MoneyData return for many
 * generated texts. Controls that have no taker are tried last.
 */
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/key_input_line.h"
#include "fields/num_input_line.h"
#include "fields/right_input_line.h"
#include "fields/text_taker.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/radio_buttons.h"
#include "ui/controls/static_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

const TRect Bounds(2, 2, 20, 3);

// A field's bytes before a value is given: a refused value must leave them.
constexpr std::uint8_t Untouched = 0xA5;

struct TTaken {
    bool Ok = false;
    std::string Why;
    std::array<std::uint8_t, 32> Field{};
};

TTaken Take(TView& control, std::string_view utf8) {
    TTaken t;
    t.Field.fill(Untouched);
    // No refusal gives this text, so a taker that refuses without setting a reason fails the
    // comparison with the expected one.
    t.Why = "(unchanged)";
    const TFieldTaker taker = TakerOf(&control);
    // Goes on after a missing taker, since ASSERT_TRUE cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(taker);
    t.Ok = taker.TakeText(utf8, t.Field.data(), t.Why);
    return t;
}

// The bytes of a text field: its length, then its characters.
std::string TextField(std::string_view text) {
    return std::string(1, static_cast<char>(text.size())) + std::string(text);
}

// Takes the size from the caller instead of looking for a final zero, since numbers and choices
// hold zero bytes of their own.
std::string FieldBytes(const TTaken& t, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(t.Field.data()), size);
}

TEST(TextTakerTest, EachFieldTakesAGoodValueAndRefusesABadOneAsItsLineWould) {
    using TMake = std::function<std::unique_ptr<TView>()>;
    const TMake date = [] {
        // The fiscal year from July 1992 to June 1993.
        return std::make_unique<TDateInputLine>(Bounds, 10, 1992, 7);
    };
    const TMake dollar = [] {
        return std::make_unique<TDollarInputLine>(Bounds, 12, 0.0, 9999.99);
    };
    const TMake number = [] { return std::make_unique<TNumInputLine>(Bounds, 5, 1900, 9999); };
    const TMake key = [] { return std::make_unique<TKeyInputLine>(Bounds, 20); };
    const TMake right = [] { return std::make_unique<TRightInputLine>(Bounds, 6); };
    const TMake plain = [] { return std::make_unique<TInputLine>(Bounds, 5); };
    // The tildes are no part of the text to match: "check" finds "Chec~k~" without regard to case,
    // and a refusal lists Cash and Check.
    const TMake choice = [] {
        return std::make_unique<TRadioButtons>(TRect(2, 2, 20, 5),
                                               std::vector<std::string>{"~C~ash", "Chec~k~"});
    };
    // Copied from memory, so the bytes stand in the machine's own order: 1992 is 0x7C8, or C8 07
    // 00 00 on a little-endian machine.
    const std::string year1992 = [] {
        std::int32_t v = 1992;
        return std::string(reinterpret_cast<const char*>(&v), sizeof v);
    }();
    // A choice is stored as the button's number, from 0, in two bytes with the low one first. Its
    // expected strings are built with a length, as a plain literal would end at the first zero
    // byte.
    const struct {
        const char* Name;
        const TMake& Make;
        std::string_view Value;
        std::optional<std::string> Field; // nullopt: refused
        std::string_view Why;             // of a refusal
    } cases[] = {
        {"date month first", date, "03/07/1993", TextField("1993/03/07"), ""},
        {"date year first", date, "1993-03-07", TextField("1993/03/07"), ""},
        {"date of another year", date, "1993-07-01", std::nullopt,
         "is no date of the file's fiscal year"},
        {"amount", dollar, "1,234.5", TextField("1,234.50"), ""},
        {"empty amount", dollar, "", TextField("0.00"), ""},
        {"amount with a decimal comma", dollar, "12,50", std::nullopt,
         "is no amount (write it as 1234.50 or 1,234.50)"},
        // The line's message pads its limits; given outside a dialog the blanks run together.
        {"amount out of range", dollar, "10000", std::nullopt,
         "Number must be from 0.00 to 9999.99."},
        {"amount in a fraction of a cent", dollar, "1.005", std::nullopt,
         "Amounts have at most two decimals."},
        {"number", number, "1992", year1992, ""},
        {"number out of range", number, "1899", std::nullopt, "Number must be from 1900 to 9999."},
        {"no number", number, "19x2", std::nullopt, "Number must be from 1900 to 9999."},
        {"key", key, "Acme", TextField("Acme"), ""},
        {"empty key", key, "", std::nullopt, "This field cannot be empty."},
        {"right-aligned", right, "42", TextField("    42"), ""},
        {"right-aligned too long", right, "1234567", std::nullopt, "is longer than 6 characters"},
        {"plain, in code page 437", plain, "Caf\xC3\xA9", TextField("Caf\x82"), ""},
        {"plain too long", plain, "123456", std::nullopt, "is longer than 5 characters"},
        {"plain, no code page 437", plain, "\xE2\x82\xAC", std::nullopt,
         "holds \xE2\x82\xAC, which a data file cannot keep"},
        {"plain, a control character", plain, "a\tb", std::nullopt,
         "holds a control character, which a data file cannot keep"},
        {"plain, no UTF-8", plain, "\xFF", std::nullopt,
         "holds a byte that starts no UTF-8 character"},
        {"choice by its text", choice, "check", std::string("\x01\x00", 2), ""},
        {"choice by its number", choice, "0", std::string("\x00\x00", 2), ""},
        {"no choice", choice, "card", std::nullopt,
         "is none of Cash or Check (or their numbers, 0 to 1)"},
        {"a number past the choices", choice, "2", std::nullopt,
         "is none of Cash or Check (or their numbers, 0 to 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TView> control = c.Make();
        const TTaken t = Take(*control, c.Value);
        EXPECT_EQ(t.Ok, c.Field.has_value());
        if (c.Field) {
            EXPECT_EQ(FieldBytes(t, c.Field->size()), *c.Field);
        } else {
            EXPECT_EQ(t.Why, c.Why);
            // Compares the whole buffer, so a taker that writes some bytes before it refuses fails
            // here.
            EXPECT_EQ(FieldBytes(t, t.Field.size()), std::string(t.Field.size(), Untouched));
        }
    }
}

// Dates and amounts written in the shapes the export writes are taken
// without the lines' own reading; what they store must be what that reading
// stores, and a value it refuses must still be refused.
TEST(TextTakerTest, DatesAndAmountsInTheCommonShapesStoreWhatTheLinesCheckStores) {
    // The second fiscal year is a calendar year. The third starts in December 9998, which brings
    // the years up to 9999, the last with four digits.
    for (const auto& [fYear, fMnth] :
         {std::pair<std::uint16_t, std::uint16_t>{1992, 7}, {1999, 1}, {9998, 12}}) {
        TDateInputLine line(Bounds, 10, fYear, fMnth);
        // Covers the year before, which lies wholly outside, and both years a fiscal year can
        // touch, with months and days one step past their ranges: 3 years, 14 months, 33 days and
        // 2 separators make 2772 texts for each fiscal year.
        for (int year = fYear - 1; year <= fYear + 1; ++year)
            for (int month = 0; month <= 13; ++month)
                for (int day = 0; day <= 32; ++day)
                    for (const char sep : {'-', '/'}) {
                        char text[32]; // room for any int the format could be given
                        std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, sep, month, sep,
                                      day);
                        SCOPED_TRACE(text);
                        const std::optional<std::string> slow =
                            FiscalDateData(text, 10, fYear, fMnth);
                        const TTaken t = Take(line, text);
                        ASSERT_EQ(t.Ok, slow.has_value());
                        if (slow) {
                            EXPECT_EQ(FieldBytes(t, slow->size() + 1), TextField(*slow));
                        }
                    }
    }

    // Texts at the edges: leading zeros, one or three decimals, signs, amounts a cent either side
    // of 9999.99, and texts longer than the line's twelve characters, such as 1,234,567.891 with
    // 13.
    std::vector<std::string> amounts = {"0.00",
                                        "0.01",
                                        "0.05",
                                        "00.50",
                                        "01.00",
                                        "1,234.5",
                                        "1.234",
                                        "-1.00",
                                        "-0.00",
                                        "9999.98",
                                        "9,999.98",
                                        "9999.99",
                                        "9,999.99",
                                        "10000.00",
                                        "10,000.00",
                                        "0,100.00",
                                        "999999999.99",
                                        "99,999,999.99",
                                        "123456789012.00",
                                        "1,234,567.891",
                                        ".50",
                                        "5."};
    for (long long cents : {1LL, 99LL, 100LL, 12345LL, 99999LL, 100000LL, 999999LL, 1000000LL,
                            123456789LL, 9999999999LL}) {
        char plain[32];
        std::snprintf(plain, sizeof plain, "%lld.%02lld", cents / 100, cents % 100);
        amounts.push_back(plain);
        std::string grouped = plain;
        // Walks left from the point in threes; a comma put in does not move the digits still to
        // come. 99999999.99 has its point at 8, so commas go in at 5 and then at 2, giving
        // 99,999,999.99. Stopping at 3 keeps 999.99 from getting a comma in front, and at - 3 from
        // wrapping below zero.
        for (std::size_t at = grouped.find('.'); at > 3; at -= 3)
            grouped.insert(at - 3, ",");
        amounts.push_back(grouped);
    }
    // The first range refuses negative amounts, the second takes them. In the second the line's
    // length matters as well as the limit: 99,999,999.99 lies within it but takes 13 characters,
    // one more than the line has.
    for (const auto& [lo, hi] : {std::pair{0.0, 9999.99}, std::pair{-1e9, 99999999.99}}) {
        TDollarInputLine line(Bounds, 12, lo, hi);
        for (const std::string& amount : amounts) {
            SCOPED_TRACE(amount + " within " + std::to_string(hi));
            std::string why;
            const std::optional<std::string> slow =
                MoneyData(amount, 12, TReal6(lo), TReal6(hi), &why);
            const TTaken t = Take(line, amount);
            ASSERT_EQ(t.Ok, slow.has_value());
            if (slow) {
                EXPECT_EQ(FieldBytes(t, slow->size() + 1), TextField(*slow));
            }
        }
        // Commas out of their places are refused before any reading.
        for (const std::string_view amount :
             {"1,23.00", "1234,567.00", "12,34.50", ",123.00", "1,234,.00"}) {
            SCOPED_TRACE(amount);
            // MoneyData cannot serve as the measure here, as it drops commas wherever they stand
            // and reads 1,2,3 as 123.00. The taker is stricter and must refuse such texts itself.
            const TTaken t = Take(line, amount);
            EXPECT_FALSE(t.Ok);
            EXPECT_EQ(t.Why, "is no amount (write it as 1234.50 or 1,234.50)");
        }
    }
}

// A line made from a plain one that checks its text its own way, without
// a taker: its values must not pass as plain text past its checks.
class TPhoneLine : public TInputLine {
public:
    using TInputLine::TInputLine;
};

TEST(TextTakerTest, AControlWithoutATakerRefusesEveryValue) {
    // Differs from TInputLine in nothing but its type, so a lookup that also accepted derived
    // classes would give it the plain line's taker.
    TPhoneLine phone(Bounds, 12);
    TCheckBoxes boxes(TRect(2, 2, 20, 4), {"~D~etail", "~A~ddress"});
    TStaticText label(Bounds, "Name");
    TView* const controls[] = {&phone, &boxes, &label, nullptr};
    for (TView* control : controls) {
        // The null pointer is a case of its own. It must be tested before typeid, which throws
        // std::bad_typeid when given a dereferenced null pointer.
        SCOPED_TRACE(control ? typeid(*control).name() : "none");
        const TFieldTaker taker = TakerOf(control);
        EXPECT_FALSE(taker);
        std::array<std::uint8_t, 16> field;
        field.fill(Untouched);
        std::string why;
        // An empty taker can still be called: it refuses, sets a reason and leaves the field
        // alone, so a caller need not test it first.
        EXPECT_FALSE(taker.TakeText("555-0100", field.data(), why));
        EXPECT_EQ(why, "is no value this field takes");
        for (const std::uint8_t b : field)
            EXPECT_EQ(b, Untouched);
    }
}

} // namespace
