/*
 * Numbers the input history lists: ids 1 and 2 fit a byte, the others don't.
 */
#pragma once

#include <cstdint>

// Input history lists.
enum : std::uint8_t {
    hlChangeDir = 1,
    hlOpenListDlg = 2,
};
enum : std::uint16_t {
    hlReceiptName = 1000,
    hlReceiptDate = 1001,
    hlReceiptAcct = 1002,
    hlReceiptAddr = 1003,
    hlClerk = 1004,
    hlReceiptAmnt = 1005,
};
