/*
 * Reads one directory into a fresh sorted collection and keeps the owner informed of the entry in
 * focus. ReadDirectory filters and copies the entries, adds ".." and passes the collection to
 * NewList. FocusItem, SetState, SelectItem and NewList each report by broadcast, with a pointer to
 * the record held in the list or null when there is none.
 */
#include "ui/dialogs/file_list.h"

#include "platform/paths.h"
#include "ui/dialogs/file_collection.h"
#include "ui/dialogs/file_dialog_commands.h"
#include "ui/views/group.h"

#include <vector>

TFileList::TFileList(const TRect& bounds, TScrollBar* vScrollBar)
    : TSortedListBox(bounds, 1, vScrollBar) {}

void TFileList::ReadDirectory(std::string_view dir, std::string_view mask) {
    Directory = std::string(dir);
    if (Directory.empty() || Directory.back() != '/')
        Directory += '/';
    const bool showHidden = !mask.empty() && mask.front() == '.';
    auto* list = new TFileCollection;
    auto add = [&](TSearchRec* rec) {
        // The collection owns only what it accepts; a refused record is freed at once.
        if (!list->Insert(rec))
            delete rec;
    };
    std::vector<TDirEntry> entries;
    ReadDir(Directory, entries);
    for (const TDirEntry& e : entries) {
        if (!showHidden && e.Name.front() == '.')
            continue;
        // The mask applies to files alone, so subdirectories stay reachable under a mask like
        // "*.RCT".
        if (!e.IsDir && !WildMatch(mask, e.Name))
            continue;
        auto* rec = new TSearchRec;
        rec->Name = e.Name;
        rec->Directory = e.IsDir;
        rec->Path = Directory + e.Name + (e.IsDir ? "/" : "");
        rec->Size = e.Size;
        rec->Year = e.Time.Year;
        rec->Month = e.Time.Month;
        rec->Day = e.Time.Day;
        rec->Hour = e.Time.Hour;
        rec->Minute = e.Time.Minute;
        add(rec);
    }
    if (Directory != "/") {
        auto* parent = new TSearchRec;
        parent->Name = "..";
        parent->Directory = true;
        // FExpand folds the dots away: "/home/acme/.." gives "/home", which then gets its slash.
        // From "/home/" the result is the root, which already ends with one.
        parent->Path = FExpand(Directory + "..");
        if (parent->Path.back() != '/')
            parent->Path += '/';
        add(parent);
    }
    NewList(list);
}

const TSearchRec* TFileList::FocusedEntry() const {
    if (!List || Focused < 0 || Focused >= List->Count)
        return nullptr;
    return static_cast<const TSearchRec*>(List->Items[Focused]);
}

std::string TFileList::GetText(int item, int maxLen) const {
    if (!List || item < 0 || item >= List->Count || maxLen <= 0)
        return {};
    const auto* rec = static_cast<const TSearchRec*>(List->Items[item]);
    std::string text = rec->Name;
    // The slash is for display only and is not part of Name; ".." is shown without it.
    if (rec->Directory && !rec->IsParent())
        text += '/';
    if (text.size() > static_cast<std::size_t>(maxLen))
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

void TFileList::FocusItem(int item) {
    if (Focusing) {
        TSortedListBox::FocusItem(item);
        return;
    }
    // Calls that come back during the base class's move take the branch above, so just the
    // outermost call broadcasts, once the focus has settled.
    Focusing = true;
    TSortedListBox::FocusItem(item);
    Focusing = false;
    // The entry is looked up after the move. The cast is there because the message carries a
    // non-const pointer; the record still belongs to the list.
    Message(Owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(FocusedEntry()));
}

void TFileList::SetState(std::uint16_t state, bool enable) {
    TSortedListBox::SetState(state, enable);
    // The name line follows the list only while the list is selected, so
    // it learns the entry focused before then as the list gets selected.
    if ((state & sfSelected) && enable)
        Message(Owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(FocusedEntry()));
}

// The index is ignored and the focused entry is reported instead; on an empty list nothing is
// sent.
void TFileList::SelectItem(int) {
    if (const TSearchRec* rec = FocusedEntry())
        Message(Owner, evBroadcast, cmFileDoubleClicked, const_cast<TSearchRec*>(rec));
}

void TFileList::NewList(TCollection* list) {
    // Must run first, so that Range below describes the new list.
    TSortedListBox::NewList(list);
    // An empty list focuses nothing, which the dialog learns as well.
    if (Range == 0)
        Message(Owner, evBroadcast, cmFileFocused, nullptr);
}
