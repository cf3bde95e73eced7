/*
 * Fills the area behind the windows with one pattern character and steps through the windows on
 * cmNext and cmPrev. The background is inserted first and so starts at the back; the window
 * searches leave it out, and cmNext sends a window no further back than just in front of it.
 */
#include "ui/program/desktop.h"

namespace {

const TPalette BackgroundPalette{1};

bool IsWindow(const TView* v, const TView* background) {
    return v != background && (v->Options & ofSelectable) && (v->State & sfVisible) &&
           !(v->State & sfDisabled);
}

} // namespace

TBackground::TBackground(const TRect& bounds, std::uint8_t pattern)
    : TView(bounds), Pattern(pattern) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, Pattern, MapColor(1), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

const TPalette* TBackground::GetPalette() const { return &BackgroundPalette; }

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = new TBackground(GetExtent(), 0xB1);
    Insert(Background);
}

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What != evCommand)
        return;
    if (event.Command == cmNext) {
        // The front window goes to the back; the next one comes forward.
        TView* front = FirstThat([&](TView* v) { return IsWindow(v, Background); });
        if (front) {
            front->PutInFrontOf(Background);
            // Searched again because the order has changed; with a single window this finds the
            // same one and selects it again.
            if (TView* next = FirstThat([&](TView* v) { return IsWindow(v, Background); }))
                next->Select();
        }
        ClearEvent(event);
    } else if (event.Command == cmPrev) {
        // The backmost window comes to the front.
        TView* back = nullptr;
        // Relies on Subviews running from back to front, the reverse of FirstThat.
        for (const auto& v : Subviews())
            if (IsWindow(v.get(), Background)) {
                back = v.get();
                break;
            }
        if (back)
            back->Select();
        ClearEvent(event);
    }
}
