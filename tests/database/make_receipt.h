/*
 * Builds a receipt record from plain texts and two codes, zeroing it first because SetFieldText
 * leaves the bytes behind a text's last character as they were.
 */
#pragma once

#include "database/receipt.h"

#include <cstdint>
#include <string_view>

// A receipt with every field given.
inline TDataRec Receipt(std::string_view date, std::string_view acct, std::string_view name,
                        std::string_view amount, std::string_view addr, std::uint16_t type,
                        std::uint16_t paidBy) {
    TDataRec r{};
    SetFieldText(r.RcptDate, date);
    SetFieldText(r.Acct, acct);
    SetFieldText(r.Name, name);
    SetFieldText(r.RcptAmnt, amount);
    SetFieldText(r.RcptAddr, addr);
    r.SetRcptType(type);
    r.SetPaidBy(paidBy);
    return r;
}
