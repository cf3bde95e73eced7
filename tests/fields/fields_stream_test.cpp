// The lines on streams: each comes back with its own type and settings, its
// fields lie after the input line's in the stored layout, and damage fails
// with a stream error.
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/key_input_line.h"
#include "fields/num_input_line.h"
#include "fields/register_fields.h"
#include "fields/right_input_line.h"
#include "streams/registry.h"
#include "support/stream_round_trip.h"
#include "ui/controls/input_line.h"
#include "ui/controls/register_controls.h"

#include <gtest/gtest.h>

namespace {

class FieldsStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controls are registered too because OwnFields stores a plain TInputLine next to the
        // line under test.
        ASSERT_TRUE(RegisterControls());
        ASSERT_TRUE(RegisterFields());
        ASSERT_TRUE(RegisterFields()) << "a second registration is harmless";
    }

    // What the line adds to a plain input line with the same view fields
    // and text.
    static Bytes OwnFields(const TInputLine& line) {
        // A plain line with the same bounds, length limit and text stores the same input line
        // part, so whatever follows that many bytes belongs to the derived class. Other view
        // fields keep their constructor values and must not be changed before the call.
        TInputLine plain(line.GetBounds(), line.MaxLen);
        plain.Data = line.Data;
        const Bytes all = StoredBytes(line);
        const Bytes base = StoredBytes(plain);
        EXPECT_GE(all.size(), base.size());
        // Past the type number, the input line's part is the same.
        EXPECT_TRUE(std::equal(base.begin() + 2, base.end(), all.begin() + 2));
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(base.size()), all.end());
    }
};

// The numbers stand inside every data file's stored form.
TEST_F(FieldsStreamTest, TypeNumbers) {
    const TRect r(1, 1, 13, 2);
    const struct {
        std::unique_ptr<TInputLine> Line;
        std::uint16_t Type;
    } cases[] = {
        {std::make_unique<TKeyInputLine>(r, 80), 10060},
        {std::make_unique<TNumInputLine>(r, 4, 1900, 9999), 10061},
        {std::make_unique<TDateInputLine>(r, 10, 1992, 7), 10062},
        {std::make_unique<TDollarInputLine>(r, 12, 0, 99999.99), 10063},
        {std::make_unique<TRightInputLine>(r, 6), 10064},
    };
    for (const auto& c : cases) {
        const Bytes bytes = StoredBytes(*c.Line);
        ASSERT_GE(bytes.size(), 2u);
        // The type number leads the bytes, low byte first: 10062 is 0x274E, stored as 4E 27.
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), c.Type);
        EXPECT_EQ(FindStreamRec(c.Type), c.Line->GetStreamRec());
    }
}

TEST_F(FieldsStreamTest, EachLineComesBackWithItsSettings) {
    const TRect r(11, 2, 23, 3);

    TKeyInputLine key(r, 80);
    key.Data = "Acme Tools";
    // With no fields of its own, only the type number tells this line from a plain one on the
    // stream.
    EXPECT_TRUE(OwnFields(key).empty());
    auto k = LoadAs<TKeyInputLine>(StoredBytes(key));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->MaxLen, 80);
    EXPECT_EQ(k->Data, "Acme Tools");
    EXPECT_EQ(k->GetBounds(), r);

    TRightInputLine right(r, 6);
    EXPECT_TRUE(OwnFields(right).empty());
    auto rt = LoadAs<TRightInputLine>(StoredBytes(right));
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->MaxLen, 6);

    TNumInputLine num(r, 4, -2, 0x01020304);
    // Min comes before Max, each as four bytes, low byte first: -2 is FFFFFFFE in two's
    // complement, and the four different bytes of 0x01020304 would show a wrong order.
    EXPECT_EQ(OwnFields(num), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}));
    auto n = LoadAs<TNumInputLine>(StoredBytes(num));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Min, -2);
    EXPECT_EQ(n->Max, 0x01020304);
    EXPECT_EQ(n->MaxLen, 4);

    TDateInputLine date(r, 10, 1992, 7);
    date.Data = "3/7/93";
    // Two 16-bit numbers, year then month: 1992 is 0x07C8, so C8 07, and 7 is 07 00.
    EXPECT_EQ(OwnFields(date), (Bytes{0xC8, 0x07, 0x07, 0x00}));
    auto d = LoadAs<TDateInputLine>(StoredBytes(date));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FYear, 1992);
    EXPECT_EQ(d->FMnth, 7);
    // Storing keeps the text as typed; the year-first form comes from GetData, which plays no part
    // here.
    EXPECT_EQ(d->Data, "3/7/93");

    TDollarInputLine dollar(r, 12, 0, 99999.99);
    // Two six-byte reals, RMin then RMax, exponent byte first and the sign in the top bit of the
    // last byte. 0x91 is 145, which less the bias of 129 gives 2^16, and 99999.99 / 65536 is about
    // 1.526, the value of the mantissa bytes 43 4F FE B8 52 with their implied leading 1.
    EXPECT_EQ(OwnFields(dollar), (Bytes{0, 0, 0, 0, 0, 0, 0x91, 0x52, 0xB8, 0xFE, 0x4F, 0x43}));
    auto m = LoadAs<TDollarInputLine>(StoredBytes(dollar));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RMin, TReal6(0));
    EXPECT_EQ(m->RMax, TReal6(99999.99));
    EXPECT_EQ(m->MaxLen, 12);

    // Stored again, the same bytes.
    EXPECT_EQ(StoredBytes(*d), StoredBytes(date));
    EXPECT_EQ(StoredBytes(*m), StoredBytes(dollar));
    EXPECT_EQ(StoredBytes(*n), StoredBytes(num));
}

TEST_F(FieldsStreamTest, DamageIsAStreamError) {
    const TRect r(11, 2, 23, 3);
    TDateInputLine date(r, 10, 1992, 7);
    Bytes bytes = StoredBytes(date);
    for (const std::uint8_t month : {0, 13}) {
        // The month is the last 16-bit field, so its low byte is second from the end; 0 and 13 lie
        // just outside the months 1 to 12.
        bytes[bytes.size() - 2] = month;
        int status = stOk;
        EXPECT_EQ(LoadAs<TDateInputLine>(bytes, &status), nullptr);
        EXPECT_EQ(status, stReadError) << int(month);
    }
    // Every line cut short anywhere in its own fields.
    const std::unique_ptr<TInputLine> lines[] = {
        std::make_unique<TNumInputLine>(r, 4, 1900, 9999),
        std::make_unique<TDateInputLine>(r, 10, 1992, 7),
        std::make_unique<TDollarInputLine>(r, 12, 0, 99999.99),
    };
    for (const auto& line : lines) {
        const Bytes whole = StoredBytes(*line);
        // The longest cut removes the line's own fields entirely (4 bytes for the date line) and
        // leaves a complete input line part, which must still fail instead of loading with default
        // settings.
        for (std::size_t cut = 1; cut <= OwnFields(*line).size(); ++cut) {
            int status = stOk;
            EXPECT_EQ(LoadAs<TInputLine>(Bytes(whole.begin(), whole.end() - cut), &status),
                      nullptr);
            EXPECT_EQ(status, stReadError) << cut;
        }
    }
}

} // namespace
