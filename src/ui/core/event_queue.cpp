/*
 * Turns reports of the mouse's present state into press, release, move and repeat events, and
 * passes keys and wheel steps on. Convert compares each report with the remembered Buttons and
 * Where; WaitTimeout tells how long to wait before AutoEvent has something to give. Their now must
 * come from the same clock as TimeMs, since NextAuto is set from both.
 */
#include "ui/core/event_queue.h"

std::uint16_t DoubleDelay = 8;
bool MouseReverse = false;
std::uint16_t RepeatDelay = 8;

namespace {

// There are about 18.2 ticks to a second, so 8 ticks give 80000 / 182 = 439 ms.
std::uint64_t TicksToMs(std::uint16_t ticks) {
    return static_cast<std::uint64_t>(ticks) * 10000 / 182;
}

constexpr std::uint64_t AutoIntervalMs = 55; // one clock tick

std::uint8_t Swap(std::uint8_t b) {
    if (!MouseReverse)
        return b;
    const std::uint8_t l = b & mbLeftButton, r = b & mbRightButton;
    return static_cast<std::uint8_t>((b & ~(mbLeftButton | mbRightButton)) |
                                     (l ? mbRightButton : 0) | (r ? mbLeftButton : 0));
}

} // namespace

void TEventQueue::Reset() { *this = TEventQueue{}; }

int TEventQueue::WaitTimeout(std::uint64_t now) const {
    if (HeldKey.What != evNothing)
        return 0;
    if (Buttons == 0)
        return -1;
    // Tested before subtracting, as the unsigned difference would wrap once the time has passed.
    if (NextAuto <= now)
        return 0;
    return static_cast<int>(NextAuto - now);
}

bool TEventQueue::AutoEvent(std::uint64_t now, TEvent& event) {
    // A key held back by Convert goes out before any repeat. It should be fetched before more
    // input is converted, or later keys would overtake it.
    if (HeldKey.What != evNothing) {
        event = HeldKey;
        HeldKey = TEvent{};
        return true;
    }
    if (Buttons == 0 || now < NextAuto)
        return false;
    event = TEvent{};
    event.What = evMouseAuto;
    event.Where = Where;
    event.Buttons = Buttons;
    // Counted from now, not from the missed time, so a late call gives one repeat and not a burst.
    NextAuto = now + AutoIntervalMs;
    return true;
}

bool TEventQueue::Convert(const TDriverInput& in, TEvent& event) {
    event = TEvent{};
    if (in.Kind == TDriverInput::Key) {
        event.What = evKeyDown;
        event.KeyCode = in.KeyCode;
        event.ShiftState = in.ShiftState;
        if (Buttons != 0) {
            // Nobody types while holding a button down to repeat it: the
            // release went missing. End the click before the key.
            HeldKey = event;
            event = TEvent{};
            event.What = evMouseUp;
            event.Where = Where;
            event.Buttons = Buttons;
            Buttons = 0;
        }
        return true;
    }
    if (in.Kind == TDriverInput::Wheel) {
        event.What = evMouseWheel;
        event.Where = in.Where;
        event.Wheel = in.WheelStep;
        event.ShiftState = in.ShiftState;
        return true;
    }
    if (in.Kind != TDriverInput::Mouse)
        return false;

    const std::uint8_t buttons = Swap(in.Buttons);
    event.Where = in.Where;
    if (buttons != 0 && Buttons == 0) {
        event.What = evMouseDown;
        event.Buttons = buttons;
        const bool near = in.Where == LastDownWhere && buttons == LastDownButtons;
        // A double click cannot be followed directly by another: with the default delay, presses
        // at 1000, 1300 and 1600 ms on one spot are single, double, single.
        event.Double = near && !LastWasDouble && in.TimeMs - LastDownTime <= TicksToMs(DoubleDelay);
        LastWasDouble = event.Double;
        LastDownTime = in.TimeMs;
        LastDownWhere = in.Where;
        LastDownButtons = buttons;
        NextAuto = in.TimeMs + TicksToMs(RepeatDelay);
    } else if (buttons == 0 && Buttons != 0) {
        event.What = evMouseUp;
        // The release reports the buttons that were held, as the new state is 0.
        event.Buttons = Buttons;
    } else if (in.Where == Where && buttons == Buttons) {
        return false;
    } else {
        // Pressing or releasing a further button while one stays down also arrives as a move.
        event.What = evMouseMove;
        event.Buttons = buttons;
    }
    Buttons = buttons;
    Where = in.Where;
    return true;
}
