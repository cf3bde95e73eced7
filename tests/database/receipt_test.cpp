/*
 * Pins the receipt record's byte layout, its handling of overlong texts and bad length bytes, and
 * the values InitRecordGlobals gives the find globals.
 */
#include "database/receipt.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ReceiptTest, FieldsLieWhereTheFileFormatPutsThem) {
    TDataRec r;
    // On a zeroed record the zero bytes expected at 109 and 111 would prove nothing; the 0xEE fill
    // shows that the setters wrote them.
    std::memset(&r, 0xEE, sizeof r);
    SetFieldText(r.RcptDate, "1993/01/05");
    SetFieldText(r.Acct, "    12");
    SetFieldText(r.RcptAmnt, "1,234.50");
    r.SetRcptType(CashSale);
    r.SetPaidBy(CreditCard);
    const auto* b = reinterpret_cast<const unsigned char*>(&r);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(std::memcmp(b + 1, "1993/01/05", 10), 0);
    EXPECT_EQ(b[11], 6);
    EXPECT_EQ(std::memcmp(b + 12, "    12", 6), 0);
    EXPECT_EQ(b[54], 8);
    EXPECT_EQ(b[108], CashSale);
    EXPECT_EQ(b[109], 0);
    EXPECT_EQ(b[110], CreditCard);
    EXPECT_EQ(b[111], 0);
    // The bytes after a text's last character are left as they were.
    EXPECT_EQ(b[55 + 8], 0xEE);
}

TEST(ReceiptTest, TextsAreCutToTheirCapacityAndReadBackSafely) {
    TDataRec r{};
    SetFieldText(r.Acct, "1234567");
    EXPECT_EQ(FieldText(r.Acct), "123456");
    r.Name[0] = 200; // a damaged length byte reads as the capacity
    EXPECT_EQ(FieldText(r.Name).size(), static_cast<std::size_t>(NameWidth));
}

TEST(ReceiptTest, StartUpValuesOfTheFindGlobals) {
    // Both globals first get values other than the expected ones, or the test would pass even if
    // InitRecordGlobals left them alone.
    NameToFind = "x";
    FindDirection = Forward;
    InitRecordGlobals();
    EXPECT_EQ(NameToFind, "");
    EXPECT_EQ(FindDirection, Backward);
    EXPECT_EQ(DataKeyType, StringKey);
}

} // namespace
