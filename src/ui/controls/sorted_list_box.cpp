/*
 * Adds search by typing to a list box. HandleEvent lets the list act first, then tries the longer
 * or shorter search text with FindPrefix and moves the focus through SearchFocus. The Searching
 * flag tells that move from any other one, since FocusItem clears the search text unless the flag
 * is set. Draw uses the length of the text to place the cursor.
 */
#include "ui/controls/sorted_list_box.h"

#include "streams/stream_types.h"

#include <cctype>

namespace {

// The longest line text compared; list lines are never longer.
constexpr int MaxLineText = 255;

// An empty prefix matches any text. The casts keep characters above 127 from reaching toupper as
// negative values, for which it is undefined.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

TSortedListBox::TSortedListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListBox(bounds, numCols, vScrollBar) {
    ShowCursor();
}

const TStreamRec RSortedListBox{otSortedListBox, TSortedListBox::Build, "TSortedListBox"};

TSortedListBox::TSortedListBox(TStream& s) : TListBox(s) {}

const TStreamRec* TSortedListBox::GetStreamRec() const { return &RSortedListBox; }

TObject* TSortedListBox::Build(TStream& s) { return new TSortedListBox(s); }

std::string TSortedListBox::GetKey(const char* typed) const { return typed; }

// A linear scan from the top, so among several matches the lowest index wins.
int TSortedListBox::FindPrefix(const std::string& typed) const {
    const std::string key = GetKey(typed.c_str());
    for (int i = 0; i < Range; ++i)
        if (StartsWithNoCase(GetText(i, MaxLineText), key))
            return i;
    return -1;
}

void TSortedListBox::SearchFocus(int item) {
    Searching = true;
    FocusItem(item);
    Searching = false;
}

void TSortedListBox::FocusItem(int item) {
    if (!Searching)
        Search.clear();
    TListBox::FocusItem(item);
}

void TSortedListBox::NewList(TCollection* list) {
    // Cleared before the base class takes the list, as the old text says nothing about the new
    // items.
    Search.clear();
    TListBox::NewList(list);
}

void TSortedListBox::SetState(std::uint16_t state, bool enable) {
    if ((state & sfFocused) && !enable)
        Search.clear();
    TListBox::SetState(state, enable);
}

void TSortedListBox::Draw() {
    TListBox::Draw();
    // The viewer put the cursor at the start of the focused line.
    if (GetState(sfActive | sfFocused) && Range > 0)
        SetCursor(Cursor.X + static_cast<int>(Search.size()), Cursor.Y);
}

void TSortedListBox::HandleEvent(TEvent& event) {
    TListBox::HandleEvent(event);
    if (event.What != evKeyDown)
        return;
    if (event.KeyCode == kbBack) {
        // With nothing to shorten, the key stays uncleared for other views.
        if (Search.empty())
            return;
        Search.pop_back();
        if (!Search.empty()) {
            const int item = FindPrefix(Search);
            if (item >= 0)
                SearchFocus(item);
        }
        // The focus may not have moved, but the cursor has to step back with the shorter text.
        // Once the text is empty, the focus stays where it is.
        DrawView();
        ClearEvent(event);
        return;
    }
    const unsigned char c = event.CharCode();
    // Keys without a character have a low byte of 0 and leave here uncleared, as do control
    // characters and space.
    if (c <= ' ' || c == 0x7F)
        return;
    const std::string typed = Search + static_cast<char>(c);
    const int item = FindPrefix(typed);
    // Search grows only on a match: if "ab" is found but "abx" is not, it stays "ab" and the x is
    // still consumed.
    if (item >= 0) {
        Search = typed;
        SearchFocus(item);
    }
    ClearEvent(event);
}
