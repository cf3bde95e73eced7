/*
 * Defines the shared find state and file settings; the find pointers only refer to receipts, so
 * each is checked separately when a record is released, as both may name it.
 */
#include "database/receipt.h"

KeyTypes DataKeyType = StringKey;

std::uint16_t FFYear = 0;
std::uint16_t FFMnth = 0;
std::string FBusinessName;

PDataRec FoundRecord = nullptr;
PDataRec OldFoundRecord = nullptr;
std::string NameToFind;
bool FindDirection = Backward;

void InitRecordGlobals() {
    FindDirection = Backward;
    NameToFind.clear();
    FoundRecord = nullptr;
    OldFoundRecord = nullptr;
}

void ForgetFoundRecord(const void* record) {
    if (FoundRecord == record)
        FoundRecord = nullptr;
    if (OldFoundRecord == record)
        OldFoundRecord = nullptr;
}
