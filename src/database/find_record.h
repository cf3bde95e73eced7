#pragma once

#include "database/receipt.h"

class TDataCollection;
class TListViewer;

// One step of Find: asks for a piece of a name, finds the first receipt of
// collection whose name holds it, after the one found last when the same
// text is asked for again and from the start once none follows, focuses it
// in list and sends cmFormEdit to the desktop, which opens its form. The
// search state (FoundRecord, OldFoundRecord, NameToFind, FindDirection) is
// the program's, shared by all list windows.
void FindRecord(TDataCollection& collection, TListViewer& list);

// Whether receipt p (at position pos of its collection) qualifies in the
// current step; oldPos is the position of OldFoundRecord, -1 when it is
// none or not in the collection. Letter case counts, and an empty text is
// in no name.
bool NameMatches(const TDataRec& p, int pos, int oldPos, bool newSearch);
