/*
 * Feeds driver input with made-up times to an event queue and checks the events that come out.
 * Convert answers an input at once, while AutoEvent hands out what is due later: repeats of a held
 * button, or a key that had to wait. WaitTimeout ties the two together by telling how long the
 * caller may sleep, with -1 when nothing is pending.
 */
#include "ui/core/event_queue.h"

#include "ui/core/keys.h"

#include <gtest/gtest.h>

namespace {

// The input carries the buttons held at that moment, not what changed, so a release is simply an
// input with buttons 0.
TDriverInput MouseAt(int x, int y, std::uint8_t buttons, std::uint64_t ms) {
    TDriverInput in;
    in.Kind = TDriverInput::Mouse;
    in.Where = {x, y};
    in.Buttons = buttons;
    in.TimeMs = ms;
    return in;
}

TDriverInput KeyAt(std::uint16_t code, std::uint64_t ms) {
    TDriverInput in;
    in.Kind = TDriverInput::Key;
    in.KeyCode = code;
    in.TimeMs = ms;
    return in;
}

TEST(EventQueue, HeldButtonRepeatsAndReleaseStopsIt) {
    TEventQueue q;
    TEvent e;
    ASSERT_TRUE(q.Convert(MouseAt(3, 4, mbLeftButton, 1000), e));
    EXPECT_EQ(e.What, evMouseDown);
    EXPECT_GT(q.WaitTimeout(1000), 0);
    EXPECT_FALSE(q.AutoEvent(1000, e));
    // One second after the press a repeat is due; at the time of the press itself it was not.
    ASSERT_TRUE(q.AutoEvent(2000, e));
    EXPECT_EQ(e.What, evMouseAuto);
    EXPECT_EQ(e.Where, (TPoint{3, 4}));
    ASSERT_TRUE(q.Convert(MouseAt(3, 4, 0, 2100), e));
    EXPECT_EQ(e.What, evMouseUp);
    EXPECT_EQ(q.WaitTimeout(2100), -1);
    EXPECT_FALSE(q.AutoEvent(9000, e));
}

// A release the terminal never reported must not keep the program waking
// up: motion without a button, or any key, ends the click.
TEST(EventQueue, LostReleaseEndsOnMotionWithoutAButton) {
    TEventQueue q;
    TEvent e;
    q.Convert(MouseAt(1, 1, mbLeftButton, 1000), e);
    ASSERT_TRUE(q.Convert(MouseAt(5, 1, 0, 1500), e));
    EXPECT_EQ(e.What, evMouseUp);
    EXPECT_EQ(q.WaitTimeout(1500), -1);
}

TEST(EventQueue, LostReleaseEndsOnAKeyWhichStillArrives) {
    TEventQueue q;
    TEvent e;
    q.Convert(MouseAt(2, 2, mbRightButton, 1000), e);
    ASSERT_TRUE(q.Convert(KeyAt(kbEnter, 3000), e));
    EXPECT_EQ(e.What, evMouseUp);
    EXPECT_EQ(e.Buttons, mbRightButton);
    EXPECT_EQ(e.Where, (TPoint{2, 2}));
    // The key is still waiting behind the release, so the timeout is 0: sleeping now would delay
    // it.
    EXPECT_EQ(q.WaitTimeout(3000), 0);
    ASSERT_TRUE(q.AutoEvent(3000, e));
    EXPECT_EQ(e.What, evKeyDown);
    EXPECT_EQ(e.KeyCode, kbEnter);
    EXPECT_EQ(q.WaitTimeout(3000), -1);
    EXPECT_FALSE(q.AutoEvent(9000, e));
}

TEST(EventQueue, DoubleClickWithinTheDelayOnly) {
    TEventQueue q;
    TEvent e;
    // Multiplying before dividing keeps the rounding loss below a millisecond: 8 units would give
    // 80000 / 182 = 439 ms.
    const std::uint64_t delayMs = DoubleDelay * 10000ull / 182;
    q.Convert(MouseAt(1, 1, mbLeftButton, 1000), e);
    q.Convert(MouseAt(1, 1, 0, 1010), e);
    q.Convert(MouseAt(1, 1, mbLeftButton, 1000 + delayMs), e);
    EXPECT_TRUE(e.Double);
    q.Convert(MouseAt(1, 1, 0, 1010 + delayMs), e);
    // A third press is a new click, and a slow second one is no double.
    q.Convert(MouseAt(1, 1, mbLeftButton, 1020 + delayMs), e);
    EXPECT_FALSE(e.Double);
    q.Convert(MouseAt(1, 1, 0, 1030 + delayMs), e);
    // This press comes delayMs + 11 ms after the third press and delayMs + 1 ms after its release,
    // too late by either measure.
    q.Convert(MouseAt(1, 1, mbLeftButton, 1031 + 2 * delayMs), e);
    EXPECT_FALSE(e.Double);
}

} // namespace
