#include "database/find_record.h"

#include "database/data_collection.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/list_viewer.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"

#include <string>

namespace {

constexpr int MaxNameToFind = 80;

TDialog* FindDialog() {
    auto* d = new TDialog(TRect(0, 0, 40, 8), "Find Receipt By Name");
    d->Options |= ofCentered;
    d->HelpCtx = hcFindRecordDBox;
    auto* line = new TInputLine(TRect(2, 3, 35, 4), MaxNameToFind);
    d->Insert(line);
    d->Insert(new TLabel(TRect(2, 2, 15, 3), "Name to find", line));
    d->Insert(new THistory(TRect(36, 3, 39, 4), line, hlReceiptName));
    d->Insert(new TButton(TRect(9, 5, 19, 7), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(21, 5, 31, 7), "Cancel", cmCancel, bfNormal));
    line->Select();
    return d;
}

// The position of a record in the collection by identity; -1 for none. The
// find globals never hold a released record (the collection forgets it as
// it releases it), so the comparison reads only live records.
int PositionOf(const TDataCollection& c, const TDataRec* rec) { return rec ? c.IndexOf(rec) : -1; }

// The position of the first receipt that qualifies in this pass, or -1.
int FirstMatch(const TDataCollection& c, bool newSearch) {
    const int oldPos = PositionOf(c, OldFoundRecord);
    for (int i = 0; i < c.Count; ++i)
        if (NameMatches(*static_cast<const TDataRec*>(c.Items[i]), i, oldPos, newSearch))
            return i;
    return -1;
}

} // namespace

bool NameMatches(const TDataRec& p, int pos, int oldPos, bool newSearch) {
    if (NameToFind.empty() || FieldText(p.Name).find(NameToFind) == std::string_view::npos)
        return false;
    if (FindDirection == Forward)
        return newSearch || pos > oldPos;
    return pos < oldPos;
}

void FindRecord(TDataCollection& collection, TListViewer& list) {
    if (!Application)
        return;
    // The line starts empty every time; its record is a length byte and
    // the characters.
    std::uint8_t typed[1 + MaxNameToFind] = {};
    if (Application->ExecuteDialog(FindDialog(), typed) == cmCancel)
        return;
    const std::string text(FieldText(typed));
    bool newSearch = false;
    if (text != NameToFind) {
        OldFoundRecord =
            collection.Count > 0 ? static_cast<PDataRec>(collection.Items[0]) : nullptr;
        FindDirection = Forward;
        NameToFind = text;
        newSearch = true;
    } else {
        OldFoundRecord = FoundRecord;
    }
    int found = FirstMatch(collection, newSearch);
    if (found < 0) {
        // Nothing after the reference: the other way round is the start.
        FindDirection = !FindDirection;
        found = FirstMatch(collection, newSearch);
    }
    FoundRecord = found >= 0 ? static_cast<PDataRec>(collection.Items[found]) : nullptr;
    if (!FoundRecord) {
        MessageBox("Could not find any records with that name.", mfInformation | mfOKButton);
        return;
    }
    list.FocusItem(found);
    Message(Desktop, evCommand, cmFormEdit, nullptr);
}
