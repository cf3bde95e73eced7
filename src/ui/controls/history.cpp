#include "ui/controls/history.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/controls/history_list.h"
#include "ui/controls/history_viewer.h"
#include "ui/controls/history_window.h"
#include "ui/controls/input_line.h"
#include "ui/views/group.h"

#include <algorithm>
#include <memory>

namespace {

// Entries 22 and 23 of the dialog palette: the arrow and the button's sides.
const TPalette HistoryPalette{22, 23};

// The sides are half blocks in the button's colour on the dialog's ground.
constexpr std::string_view Icon = "\xDE~\x19~\xDD"; // ▐↓▌

// The window's rows: five texts between the frame's lines.
constexpr int WindowHeight = 7;

} // namespace

const TStreamRec RHistory{otHistory, THistory::Build, "THistory"};

THistory::THistory(const TRect& bounds, TInputLine* link, std::uint16_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

THistory::THistory(TStream& s) : TView(s), Link(nullptr) {
    s.GetPeerRef(Link);
    HistoryId = s.ReadU16();
}

const TStreamRec* THistory::GetStreamRec() const { return &RHistory; }

void THistory::Store(TStream& s) const {
    TView::Store(s);
    s.PutPeerRef(Link);
    s.WriteU16(HistoryId);
}

TObject* THistory::Build(TStream& s) { return new THistory(s); }

const TPalette* THistory::GetPalette() const { return &HistoryPalette; }

void THistory::Draw() {
    TDrawBuffer b;
    // Low byte the sides, high byte the arrow between the ~ marks.
    const std::uint16_t color = GetColor(0x0102);
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(color & 0xFF), Size.X);
    b.MoveCStr(0, Icon, color);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void THistory::RecordHistory(std::string_view text) { HistoryAdd(HistoryId, text); }

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
    return new THistoryWindow(bounds, HistoryId);
}

TRect THistory::WindowBounds() const {
    const TRect line = Link->GetBounds();
    const TRect own = GetBounds();
    TRect r(line.A.X - 1, line.B.Y, std::max(line.B.X + 1, own.B.X), line.B.Y + WindowHeight);
    const TRect room = Owner->GetExtent();
    if (r.B.Y > room.B.Y && line.A.Y - room.A.Y > room.B.Y - line.B.Y)
        r = TRect(r.A.X, line.A.Y - WindowHeight, r.B.X, line.A.Y);
    r.Intersect(room);
    return r;
}

void THistory::Open() {
    // The text typed so far heads the list, so the user can come back to it.
    RecordHistory(Link->Data);
    std::unique_ptr<THistoryWindow> window(InitHistoryWindow(WindowBounds()));
    if (!window)
        return;
    THistoryViewer* viewer = window->Viewer;
    if (viewer && viewer->Range > 1 && HistoryStr(HistoryId, 0) == Link->Data)
        viewer->FocusItem(1);
    // The window runs inside the line's dialog and is gone before the pick
    // reaches the line; ExecView leaves it to us.
    const std::uint16_t result = Owner->ExecView(window.get());
    const std::string picked = result == cmOK ? window->GetSelection() : std::string();
    window.reset();
    if (picked.empty())
        return;
    Link->Data = picked.substr(0, static_cast<std::size_t>(Link->MaxLen));
    Link->SelectAll(true);
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!Link || !Owner)
        return;
    const bool open =
        event.What == evMouseDown ||
        (event.What == evKeyDown && event.KeyCode == kbDown && (Link->State & sfFocused));
    if (open) {
        ClearEvent(event);
        if (!(Link->State & sfDisabled) && Link->Focus())
            Open();
    } else if (event.What == evBroadcast && event.Command == cmRecordHistory) {
        // Every history of the dialog hears the broadcast, so none clears it.
        RecordHistory(Link->Data);
    }
}
