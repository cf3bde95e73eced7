// Views on streams: the stored layout of a view, and a window's subviews,
// order, current view and frame coming back.
#include "support/stream_round_trip.h"
#include "ui/views/frame.h"
#include "ui/views/register_views.h"
#include "ui/views/window.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

class ViewStreamTest : public testing::Test {
protected:
    // Runs before each test, so registration is repeated within one process and has to succeed
    // when the types are already known. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(RegisterViews());
        ASSERT_TRUE(RegisterViews()) << "registering again is no failure";
    }
};

TEST_F(ViewStreamTest, AViewIsStoredInItsLayoutWithoutItsRunningState) {
    TView v(TRect(-3, 2, 37, 9));
    v.Cursor = {4, 1};
    v.GrowMode = gfGrowHiX | gfGrowRel;
    v.DragMode = dmDragMove | dmLimitLoX | dmLimitLoY;
    v.HelpCtx = 1039;
    // The running bits are all set on purpose: the image can match only if storing masks them out.
    v.State = sfVisible | sfCursorVis | sfShadow | sfDisabled | sfDefault | sfRunStateMask;
    v.Options = ofSelectable | ofCentered | ofValidate;
    v.EventMask = 0xABCD;

    const Bytes image = StoredBytes(v);
    // Words are stored low byte first: 1039 is 0x040F and becomes 0F 04, and -3 becomes FD FF in
    // two's complement. GrowMode and DragMode take one byte each, all other values two, which
    // makes 24 bytes with the type number.
    EXPECT_EQ(image, (Bytes{
                         0x64, 0x00,             // otView
                         0xFD, 0xFF, 0x02, 0x00, // Origin -3, 2
                         0x28, 0x00, 0x07, 0x00, // Size 40, 7
                         0x04, 0x00, 0x01, 0x00, // Cursor 4, 1
                         0x14, 0x31,             // GrowMode, DragMode
                         0x0F, 0x04,             // HelpCtx 1039
                         0x0B, 0x05,             // State without the running bits
                         0x01, 0x07,             // Options
                         0xCD, 0xAB,             // EventMask
                     }));

    const auto back = LoadAs<TView>(image);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBounds(), v.GetBounds());
    EXPECT_EQ(back->Cursor, v.Cursor);
    EXPECT_EQ(back->GrowMode, v.GrowMode);
    EXPECT_EQ(back->DragMode, v.DragMode);
    EXPECT_EQ(back->HelpCtx, 1039);
    EXPECT_EQ(back->State, sfVisible | sfCursorVis | sfShadow | sfDisabled | sfDefault);
    EXPECT_EQ(back->Options, v.Options);
    EXPECT_EQ(back->EventMask, 0xABCD);
    EXPECT_EQ(back->Owner, nullptr);

    // Running bits found in stored bytes are dropped too.
    Bytes running = image;
    // Offset 18 is the State word, after 2 bytes of type, 12 of points, 2 of modes and 2 of help
    // context. The two bytes give 0x0FFF, so the mask has to be applied on loading as well as on
    // storing.
    running[18] = 0xFF;
    running[19] = 0x0F;
    const auto fromRunning = LoadAs<TView>(running);
    ASSERT_NE(fromRunning, nullptr);
    EXPECT_EQ(fromRunning->State, 0x0FFF & ~sfRunStateMask);
}

TEST_F(ViewStreamTest, AWindowComesBackWithItsSubviewsCurrentAndFrame) {
    TWindow w(TRect(5, 3, 45, 15), "Till", 3);
    w.Flags = wfMove | wfClose;
    w.ZoomRect = TRect(0, 0, 80, 23);
    w.Palette = wpCyanWindow;
    auto* centred = new TView(TRect(1, 1, 11, 2));
    centred->Options |= ofCenterX;
    auto* inner = new TGroup(TRect(2, 3, 30, 8));
    auto* innerFirst = new TView(TRect(0, 0, 5, 1));
    auto* innerSecond = new TView(TRect(0, 1, 5, 2));
    innerFirst->Options |= ofSelectable;
    innerSecond->Options |= ofSelectable;
    inner->Insert(innerFirst);
    inner->Insert(innerSecond);
    // Makes the second view current in the nested group, so that a loader which simply picks the
    // first selectable view would be caught at this level too.
    innerSecond->Select();
    auto* last = new TView(TRect(1, 9, 20, 10));
    last->Options |= ofSelectable;
    w.Insert(centred);
    w.Insert(inner);
    w.Insert(last);
    centred->Origin = {1, 1}; // moved off the centre after it was inserted
    last->Select();           // not the first selectable subview

    const Bytes image = StoredBytes(w);
    const auto back = LoadAs<TWindow>(image);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Title, "Till");
    EXPECT_EQ(back->Number, 3);
    EXPECT_EQ(back->Flags, wfMove | wfClose);
    EXPECT_EQ(back->ZoomRect, TRect(0, 0, 80, 23));
    EXPECT_EQ(back->Palette, wpCyanWindow);
    EXPECT_EQ(back->GetBounds(), w.GetBounds());

    // Three views were inserted, and the window's own frame at index 0 makes four. The assertion
    // is fatal because the lines below index up to 3.
    ASSERT_EQ(back->Count(), 4);
    EXPECT_EQ(typeid(*back->At(0)), typeid(TFrame));
    EXPECT_EQ(typeid(*back->At(1)), typeid(TView));
    EXPECT_EQ(typeid(*back->At(2)), typeid(TGroup));
    EXPECT_EQ(typeid(*back->At(3)), typeid(TView));
    // The window's Frame pointer has to lead to the very subview that was loaded, not to a second
    // frame outside the list.
    EXPECT_EQ(back->Frame, back->At(0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back->At(i)->Owner, back.get()) << i;
    // Centring a view 10 wide in a window 40 wide would give column (40 - 10) / 2 = 15, so an
    // Origin of 1 shows that the stored position was kept.
    EXPECT_EQ(back->At(1)->Origin, TPoint(1, 1)) << "loading centres nothing";

    EXPECT_EQ(back->Current, back->At(3));
    // The selected bit has to agree with Current after loading: set on the last view, clear on the
    // inner group, which is selectable or not by its own options.
    EXPECT_TRUE(back->At(3)->GetState(sfSelected));
    EXPECT_FALSE(back->At(2)->GetState(sfSelected));
    auto* backInner = static_cast<TGroup*>(back->At(2));
    ASSERT_EQ(backInner->Count(), 2);
    EXPECT_EQ(backInner->Current, backInner->At(1));
    EXPECT_EQ(backInner->At(1)->Owner, backInner);

    // Comparing the bytes also covers stored fields that are not checked one by one above.
    EXPECT_EQ(StoredBytes(*back), image) << "stored again, the same bytes";

    // With no subviews there is no current view to refer to, and that has to come back as null.
    const auto empty = LoadAs<TGroup>(StoredBytes(TGroup(TRect(0, 0, 3, 2))));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->Current, nullptr);
}

} // namespace
