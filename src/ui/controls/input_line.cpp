/*
 * Edits the text in Data around a cursor (CurPos), a selection (SelStart up to but not including
 * SelEnd) and a scroll offset (FirstPos). Keys, mouse and pastes change these, then AdjustFirstPos
 * brings the cursor into view and DrawView repaints. Code that replaces Data must also reset the
 * positions, as SetData does through SelectAll, because DeleteSelection and TypeChar index the
 * text with them directly.
 */
#include "ui/controls/input_line.h"

#include "streams/stream.h"
#include "streams/stream_types.h"

#include <algorithm>
#include <cstring>

namespace {

// Entries 19, 19, 20 and 21 of the dialog palette: the text while passive
// and while active, the selection, and the scroll arrows.
const TPalette InputLinePalette{19, 19, 20, 21};

constexpr std::uint8_t LeftArrow = 0x11;  // ◄
constexpr std::uint8_t RightArrow = 0x10; // ►

bool IsPrintable(const TEvent& event) {
    // Alt with a character is left to hot keys; Ctrl-Backspace carries 127.
    const std::uint8_t c = event.CharCode();
    return c >= ' ' && !(event.ShiftState & kbAltShift) && !(c == 0x7F && event.ScanCode() != 0);
}

} // namespace

const TStreamRec RInputLine{otInputLine, TInputLine::Build, "TInputLine"};

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, MaxLimit)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

TInputLine::TInputLine(TStream& s) : TView(s), MaxLen(s.ReadU16()) {
    Data = s.ReadStr();
    if (s.Status == stOk && (MaxLen > MaxLimit || Len() > MaxLen))
        s.Error(stReadError, MaxLen);
    // The object outlives a failed read, so MaxLen is brought into range and the text emptied,
    // which keeps Len() within MaxLen.
    if (s.Status != stOk) {
        MaxLen = std::min(MaxLen, MaxLimit);
        Data.clear();
    }
}

const TStreamRec* TInputLine::GetStreamRec() const { return &RInputLine; }

void TInputLine::Store(TStream& s) const {
    TView::Store(s);
    s.WriteU16(static_cast<std::uint16_t>(MaxLen));
    s.WriteStr(Data);
}

TObject* TInputLine::Build(TStream& s) { return new TInputLine(s); }

const TPalette* TInputLine::GetPalette() const { return &InputLinePalette; }

// The outer two cells are kept for the scroll arrows; the minimum of 1 keeps the scrolling
// arithmetic valid in a very narrow view.
int TInputLine::TextWidth() const { return std::max(1, Size.X - 2); }

void TInputLine::Draw() {
    const bool focused = (State & sfFocused) != 0;
    const std::uint8_t color = MapColor(focused ? 2 : 1);
    const int width = TextWidth();
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    if (FirstPos < Len())
        b.MoveStr(1, std::string_view(Data).substr(FirstPos, width), color);
    // The selection shows only where the user is working.
    if (focused && HasSelection()) {
        // The ends become cells relative to FirstPos, cut to the field: with FirstPos 4 and width
        // 10, a selection from 2 to 9 colours text cells 0 to 4.
        const int from = std::max(SelStart - FirstPos, 0);
        const int to = std::min(SelEnd - FirstPos, width);
        const std::uint8_t selected = MapColor(3);
        for (int i = from; i < to; ++i)
            b.PutAttribute(1 + i, selected);
    }
    if (FirstPos > 0)
        b.MoveChar(0, LeftArrow, MapColor(4), 1);
    if (Len() - FirstPos > width)
        b.MoveChar(Size.X - 1, RightArrow, MapColor(4), 1);
    WriteLine(0, 0, Size.X, Size.Y, b);
    Cursor = {CurPos - FirstPos + 1, 0};
}

void TInputLine::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // Gaining the focus selects the whole text, so the first character typed replaces it; losing
    // it clears the selection and scrolls back to the start.
    if (state & sfFocused)
        SelectAll(enable);
}

void TInputLine::SelectAll(bool enable) {
    SelStart = 0;
    SelEnd = enable ? Len() : 0;
    CurPos = SelEnd;
    FirstPos = 0;
    // Scrolls on from 0 to the cursor: 20 characters in a width of 8 put CurPos at 20 and FirstPos
    // at 12.
    AdjustFirstPos();
    DrawView();
}

bool TInputLine::Valid(std::uint16_t command) { return TView::Valid(command); }

// A length byte and room for MaxLen characters, however short the text is now.
std::size_t TInputLine::DataSize() { return static_cast<std::size_t>(MaxLen) + 1; }

void TInputLine::GetData(void* rec) { PutText(rec, Data); }

void TInputLine::PutText(void* rec, std::string_view text) {
    auto* p = static_cast<unsigned char*>(rec);
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(MaxLen));
    // Clears the whole record first, so the bytes after a short text are zero and not left over.
    std::memset(p, 0, DataSize());
    p[0] = static_cast<unsigned char>(n);
    std::memcpy(p + 1, text.data(), n);
}

void TInputLine::SetData(const void* rec) {
    const auto* p = static_cast<const unsigned char*>(rec);
    // The length byte is cut to MaxLen, so a record cannot make Data longer than the line allows.
    const int n = std::min<int>(p[0], MaxLen);
    Data.assign(reinterpret_cast<const char*>(p + 1), static_cast<std::size_t>(n));
    SelectAll(true);
}

void TInputLine::AdjustFirstPos() {
    const int width = TextWidth();
    CurPos = std::clamp(CurPos, 0, Len());
    // Inside the text the cursor stays off the right arrow's column; after
    // the last character nothing is hidden to the right, so it may stand
    // there, and a text as long as the field is wide shows whole.
    const int room = CurPos == Len() ? width : width - 1;
    if (CurPos < FirstPos)
        FirstPos = CurPos;
    else if (CurPos - FirstPos > room)
        FirstPos = CurPos - room;
    // After a deletion this scrolls back, so that no cells stay blank on the right while text is
    // hidden on the left.
    FirstPos = std::clamp(FirstPos, 0, std::max(0, Len() - width));
}

void TInputLine::DeleteSelection() {
    Data.erase(static_cast<std::size_t>(SelStart), static_cast<std::size_t>(SelEnd - SelStart));
    CurPos = SelEnd = SelStart;
}

// Replaces the selection, or with sfCursorIns set the character at the cursor, and otherwise
// inserts. The removal comes before the length test, so a full line still accepts a replacement;
// false means there was no room.
bool TInputLine::TypeChar(unsigned char c) {
    if (HasSelection())
        DeleteSelection();
    else if ((State & sfCursorIns) && CurPos < Len())
        Data.erase(static_cast<std::size_t>(CurPos), 1);
    SelStart = SelEnd = CurPos;
    if (Len() >= MaxLen)
        return false;
    Data.insert(Data.begin() + CurPos, static_cast<char>(c));
    SelStart = SelEnd = ++CurPos;
    return true;
}

// Types the text character by character, so the first one replaces the selection. Control
// characters are skipped, and a line break or a full line ends it: "ab", a tab, "c", a newline and
// "d" enter "abc".
void TInputLine::Paste(std::string_view text) {
    for (const unsigned char c : text) {
        if (c == '\r' || c == '\n')
            break;
        if (c < ' ' || c == 0x7F)
            continue;
        if (!TypeChar(c))
            break;
    }
    AdjustFirstPos();
    DrawView();
}

void TInputLine::MoveCursor(int pos, bool extend) {
    // The anchor is the end of the selection where the cursor is not. With 2 to 5 selected and the
    // cursor at 5, Shift-Left keeps 2 and gives 2 to 4. Moving past the anchor swaps the ends, so
    // SelStart never exceeds SelEnd.
    const int anchor = HasSelection() ? (CurPos == SelStart ? SelEnd : SelStart) : CurPos;
    CurPos = std::clamp(pos, 0, Len());
    if (extend) {
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
    } else {
        SelStart = SelEnd = CurPos;
    }
}

// Skips spaces to the left, then the word before them: in "one two " position 8 goes to 4.
int TInputLine::PrevWord(int pos) const {
    while (pos > 0 && Data[static_cast<std::size_t>(pos - 1)] == ' ')
        --pos;
    while (pos > 0 && Data[static_cast<std::size_t>(pos - 1)] != ' ')
        --pos;
    return pos;
}

// Skips the rest of the word, then the spaces after it: in "one two" position 0 goes to 4.
int TInputLine::NextWord(int pos) const {
    while (pos < Len() && Data[static_cast<std::size_t>(pos)] != ' ')
        ++pos;
    while (pos < Len() && Data[static_cast<std::size_t>(pos)] == ' ')
        ++pos;
    return pos;
}

// Returns false for a key the line has no use for, which leaves the event uncleared for other
// views.
bool TInputLine::HandleKey(const TEvent& event) {
    const bool extend = (event.ShiftState & kbShift) != 0;
    switch (event.KeyCode) {
    case kbLeft:
        MoveCursor(CurPos - 1, extend);
        break;
    case kbRight:
        MoveCursor(CurPos + 1, extend);
        break;
    case kbHome:
        MoveCursor(0, extend);
        break;
    case kbEnd:
        MoveCursor(Len(), extend);
        break;
    case kbCtrlLeft:
        MoveCursor(PrevWord(CurPos), extend);
        break;
    case kbCtrlRight:
        MoveCursor(NextWord(CurPos), extend);
        break;
    case kbBack:
    case kbCtrlBack:
        // Without a selection, the range to remove is selected first; at the start of the text it
        // is empty and nothing is erased.
        if (!HasSelection()) {
            SelEnd = CurPos;
            SelStart = event.KeyCode == kbBack ? std::max(CurPos - 1, 0) : PrevWord(CurPos);
        }
        DeleteSelection();
        break;
    case kbDel:
        if (!HasSelection()) {
            SelStart = CurPos;
            SelEnd = std::min(CurPos + 1, Len());
        }
        DeleteSelection();
        break;
    case kbIns:
        SetState(sfCursorIns, !(State & sfCursorIns));
        break;
    default:
        if (!IsPrintable(event))
            return false;
        // The result is ignored, so a character typed into a full line still counts as handled.
        TypeChar(event.CharCode());
        break;
    }
    return true;
}

void TInputLine::TrackMouse(TEvent& event) {
    if (event.Double) {
        SelectAll(true);
        return;
    }
    // The anchor is where the button went down; while the pointer stands on
    // an arrow column (or beyond) the text scrolls a character per event.
    const int width = TextWidth();
    int anchor = -1;
    do {
        const int x = MakeLocal(event.Where).X;
        int pos;
        // Scrolling right from FirstPos 0 with width 8 gives FirstPos 1 and pos 8, the last text
        // cell. Testing against width - 1 lets the drag reach the place after the last character;
        // AdjustFirstPos then corrects FirstPos.
        if (x < 1 && FirstPos > 0)
            pos = --FirstPos;
        else if (x >= Size.X - 1 && Len() - FirstPos > width - 1)
            pos = ++FirstPos + width - 1;
        else
            pos = FirstPos + std::clamp(x - 1, 0, width - 1);
        pos = std::clamp(pos, 0, Len());
        // The -1 marks the first pass, so the anchor is set once and later passes stretch the
        // selection from it.
        if (anchor < 0)
            anchor = pos;
        CurPos = pos;
        SelStart = std::min(anchor, pos);
        SelEnd = std::max(anchor, pos);
        AdjustFirstPos();
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Only the line the user works in edits; a click that could not take
    // the focus has been cleared above.
    if (!(State & sfSelected))
        return;
    switch (event.What) {
    case evMouseDown:
        TrackMouse(event);
        ClearEvent(event);
        break;
    case evKeyDown:
        if (HandleKey(event)) {
            AdjustFirstPos();
            DrawView();
            ClearEvent(event);
        }
        break;
    case evCommand:
        // A paste from the terminal: the text comes with the command.
        if (event.Command == cmPaste && event.InfoPtr && (State & sfFocused)) {
            // InfoPtr is read as a std::string, so a sender of cmPaste must point it at one that
            // lives until the event is handled.
            Paste(*static_cast<const std::string*>(event.InfoPtr));
            ClearEvent(event);
        }
        break;
    default:
        break;
    }
}
