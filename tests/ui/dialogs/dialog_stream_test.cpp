// Dialogs on streams: a dialog of controls comes back as the same working
// dialog, from memory and from a resource file, and damaged bytes fail with a
// stream error.
#include "streams/buf_stream.h"
#include "streams/registry.h"
#include "streams/resource_file.h"
#include "support/scratch_dir.h"
#include "support/stream_round_trip.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/register_controls.h"
#include "ui/controls/static_text.h"
#include "ui/dialogs/register_dialogs.h"
#include "ui/views/frame.h"
#include "ui/views/register_views.h"

#include "support/dialog_scenario.h"

#include <filesystem>
#include <functional>
#include <typeinfo>

namespace {

constexpr std::uint16_t cmSetup = 200;
// Split into two literals because the D of Drawer is a hex digit and would become part of the
// escape. The mark 3 in front centres the text.
const std::string Caption = "\x03"
                            "Drawer closed";

class DialogStreamTest : public DialogScenario {
protected:
    void SetUp() override {
        DialogScenario::SetUp();
        // Registering a second time must succeed as well, since the SetUp of each test repeats it
        // in the same process.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(RegisterViews());
            ASSERT_TRUE(RegisterControls());
            ASSERT_TRUE(RegisterDialogs());
        }
    }

    // The frame, a static text, a label for the setup button, the setup
    // button, and OK (the default, and current) and Cancel.
    static std::unique_ptr<TDialog> Build() {
        auto d = std::make_unique<TDialog>(TRect(10, 3, 50, 13), "Close till");
        d->HelpCtx = 1039;
        d->Insert(new TStaticText(TRect(2, 2, 38, 3), Caption));
        // The button is made before the label, which needs its pointer, but inserted after it. The
        // label at place 2 therefore links forward to place 3, a view that does not exist yet when
        // the label is loaded.
        auto* setup = new TButton(TRect(14, 4, 26, 6), "~S~etup", cmSetup, bfNormal);
        d->Insert(new TLabel(TRect(2, 4, 13, 5), "~P~rinter", setup));
        d->Insert(setup);
        auto* ok = new TButton(TRect(2, 7, 12, 9), "O~K~", cmOK, bfDefault);
        d->Insert(ok);
        d->Insert(new TButton(TRect(14, 7, 26, 9), "Cancel", cmCancel, bfNormal));
        // Done after the last insert, so that the choice of OK as the current view stands when the
        // dialog is stored.
        ok->Select();
        return d;
    }

    TCommandsGuard Commands;
};

TEST_F(DialogStreamTest, ALoadedDialogIsTheSameWorkingDialog) {
    // Stored while it runs: its running state stays out of the bytes.
    const auto original = Build();
    Bytes image;
    std::vector<std::string> shown;
    Screen.Then([&] {
        image = StoredBytes(*original);
        shown = Rows(TRect(0, 0, 80, 25));
    });
    Keys({kbEsc});
    EXPECT_EQ(Run(*original), cmCancel);
    // The image is filled in a callback during the run; an empty one means that the callback did
    // not store anything.
    ASSERT_FALSE(image.empty());

    auto d = LoadAs<TDialog>(image);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetBounds(), TRect(10, 3, 50, 13));
    EXPECT_EQ(d->Title, "Close till");
    EXPECT_EQ(d->HelpCtx, 1039);
    EXPECT_EQ(d->Flags, wfMove | wfClose);
    EXPECT_EQ(d->State & sfRunStateMask, 0);
    ASSERT_EQ(d->Count(), 6);
    // The order is that of insertion, with the frame first because the dialog makes it itself.
    // typeid on the dereferenced pointer compares the actual classes, not just TView.
    const std::type_info* types[] = {&typeid(TFrame),  &typeid(TStaticText), &typeid(TLabel),
                                     &typeid(TButton), &typeid(TButton),     &typeid(TButton)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(typeid(*d->At(i)), *types[i]) << i;
        EXPECT_EQ(d->At(i)->GetBounds(), original->At(i)->GetBounds()) << i;
    }
    // The frame reference must lead to the loaded subview, not to a second frame beside it.
    EXPECT_EQ(d->Frame, d->At(0));
    EXPECT_EQ(static_cast<TStaticText*>(d->At(1))->Text, Caption);
    auto* label = static_cast<TLabel*>(d->At(2));
    auto* setup = static_cast<TButton*>(d->At(3));
    auto* ok = static_cast<TButton*>(d->At(4));
    auto* cancel = static_cast<TButton*>(d->At(5));
    EXPECT_EQ(label->Text, "~P~rinter");
    EXPECT_EQ(label->Link, setup);
    EXPECT_EQ(setup->Title, "~S~etup");
    EXPECT_EQ(setup->Command, cmSetup);
    EXPECT_EQ(ok->Title, "O~K~");
    EXPECT_EQ(ok->Command, cmOK);
    EXPECT_EQ(ok->Flags, bfDefault);
    EXPECT_TRUE(ok->AmDefault);
    EXPECT_FALSE(cancel->AmDefault);
    EXPECT_EQ(cancel->Command, cmCancel);
    EXPECT_EQ(d->Current, ok);
    EXPECT_EQ(StoredBytes(*d), image) << "stored again, the same bytes";

    // It looks the same, and its label's hot key focuses the setup button.
    Screen.Then([&] {
        EXPECT_EQ(Rows(TRect(0, 0, 80, 25)), shown);
        Screen.Key(kbAltP);
    });
    Screen.Then([&] {
        EXPECT_EQ(d->Current, setup);
        EXPECT_TRUE(label->Light);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*d), cmCancel);

    // Enter presses the default button.
    d = LoadAs<TDialog>(image);
    // A fresh copy, because Alt-P moved the focus of the previous one to the setup button. The
    // previous dialog is gone now, so label, setup, ok and cancel must not be used below this
    // point.
    ASSERT_NE(d, nullptr);
    Keys({kbEnter});
    EXPECT_EQ(Run(*d), cmOK);
}

TEST_F(DialogStreamTest, AButtonIsDisabledWhenItsCommandIsOnLoad) {
    for (const bool disabledWhenStored : {false, true}) {
        for (const bool disabledWhenLoaded : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "stored " << disabledWhenStored << ", loaded " << disabledWhenLoaded);
            // Undoes what the previous round left behind, so that the two flags alone decide the
            // state.
            TView::EnableCommand(cmSetup);
            if (disabledWhenStored)
                TView::DisableCommand(cmSetup);
            const Bytes image = StoredBytes(*Build());
            TView::EnableCommand(cmSetup);
            if (disabledWhenLoaded)
                TView::DisableCommand(cmSetup);
            const auto d = LoadAs<TDialog>(image);
            ASSERT_NE(d, nullptr);
            // The state comes from the command at loading time. Stored disabled but loaded with
            // the command enabled, the button comes back enabled.
            EXPECT_EQ(d->At(3)->GetState(sfDisabled), disabledWhenLoaded);
            EXPECT_FALSE(d->At(4)->GetState(sfDisabled));
        }
    }
}

TEST_F(DialogStreamTest, PeerReferencesStayInsideTheirGroup) {
    // A group with its own label and button, then a label after it that
    // names a button of the dialog before the group.
    TDialog d(TRect(0, 0, 40, 12), "Peers");
    auto* outerButton = new TButton(TRect(2, 8, 12, 10), "~O~uter", cmOK, bfNormal);
    d.Insert(outerButton);
    // A plain group has no frame, so its first button is at place 0, while in the dialog place 0
    // is the frame and the outer button has place 1.
    auto* inner = new TGroup(TRect(2, 2, 30, 6));
    auto* innerButton = new TButton(TRect(10, 0, 20, 2), "~I~nner", cmNo, bfNormal);
    inner->Insert(innerButton);
    inner->Insert(new TLabel(TRect(0, 0, 9, 1), "~N~ame", innerButton));
    d.Insert(inner);
    d.Insert(new TLabel(TRect(2, 7, 12, 8), "~T~otal", outerButton));

    const auto back = LoadAs<TDialog>(StoredBytes(d));
    ASSERT_NE(back, nullptr);
    auto* backInner = dynamic_cast<TGroup*>(back->At(2));
    ASSERT_NE(backInner, nullptr);
    // A reference is a place plus one within the group that holds the label: 1 for the inner link,
    // 2 for the outer. Looked up in the dialog instead, the inner one would lead to the frame.
    EXPECT_EQ(static_cast<TLabel*>(backInner->At(1))->Link, backInner->At(0));
    EXPECT_EQ(static_cast<TLabel*>(back->At(3))->Link, back->At(1));
}

// A registered object that is no view, for a group that holds one.
struct TNotAView : TObject {
    // Defined after RNotAView, because the record needs Build from this class and this method
    // returns the record's address.
    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream&) { return new TNotAView; }
};
const TStreamRec RNotAView{64200, TNotAView::Build, "TNotAView"};
const TStreamRec* TNotAView::GetStreamRec() const { return &RNotAView; }

// Overwrites two bytes, low byte first: 5000 is 0x1388 and is stored as 88 13. Both places must
// lie inside the bytes, as nothing is grown or checked.
void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct TDamageCase {
    const char* Name;
    std::function<void(Bytes&)> Damage;
    int Status;
};

TEST_F(DialogStreamTest, DamagedBytesFailWithAStreamError) {
    // With the type registered, loading gets past the type lookup and fails because the object is
    // no view. Unregistered, it would be another case of an unknown type.
    ASSERT_TRUE(RegisterTypeOnce(RNotAView));
    const auto d = Build();
    const Bytes image = StoredBytes(*d);

    // Places in the image, from its documented layout: the dialog's view
    // part, then its count and subviews; at the end its current view, the
    // window's fields and the frame reference.
    constexpr std::size_t viewSize = 22;
    // Two bytes of type id come before the view part, so the count is at 24 and the first subview,
    // the frame, starts at 26.
    const std::size_t count = 2 + viewSize;
    const std::size_t frameStart = count + 2;
    const std::size_t frameRef = image.size() - 2;
    // The bytes behind the current view's reference, including the frame reference in the last
    // two. "Close till" has 10 characters, so the sum is 25.
    const std::size_t windowTail = 1 + 8 + 2 + 1 + 1 + d->Title.size() + 2;
    const std::size_t currentRef = image.size() - windowTail - 2;
    std::size_t buttons = 0;
    for (int i = 3; i < 6; ++i)
        buttons += StoredBytes(*d->At(i)).size();
    // The label's link is its last field, and the three buttons follow it directly, so stepping
    // back over them and two more bytes finds it.
    const std::size_t labelLink = currentRef - buttons - 2;
    // Checks the computed places before anything is damaged; if the layout changes, the test stops
    // here instead of spoiling the wrong bytes.
    ASSERT_EQ(image[labelLink], 4) << "the setup button's place plus one";
    ASSERT_EQ(image[currentRef], 5) << "the OK button's place plus one";

    auto set = [](std::size_t at, std::uint16_t v) {
        return [at, v](Bytes& b) { PutU16(b, at, v); };
    };
    // Six subviews make 1 to 6 the references that name one, so 7 is just past the end, and 2
    // names an existing view of the wrong class. The width lies behind the frame's type id (2
    // bytes) and its position (4 bytes); 0xFFFF there reads as -1.
    const TDamageCase cases[] = {
        {"a label's link names no subview", set(labelLink, 99), stReadError},
        {"the current view names no subview", set(currentRef, 7), stReadError},
        {"the frame reference names no subview", set(frameRef, 7), stReadError},
        {"the frame reference names the static text", set(frameRef, 2), stReadError},
        {"an absurd count", set(count, 0xFFFF), stReadError},
        {"one view more than a group may hold", set(count, TGroup::MaxStoredViews + 1),
         stReadError},
        {"a subview of an unknown type", set(frameStart, 0x7777), stGetError},
        {"a null subview", set(frameStart, 0), stReadError},
        {"a subview that is no view", set(frameStart, 64200), stReadError},
        {"a negative width", set(frameStart + 2 + 4, 0xFFFF), stReadError},
        {"a width past any screen", set(frameStart + 2 + 4, 5000), stReadError},
    };
    for (const TDamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes bad = image;
        c.Damage(bad);
        int status = stOk;
        EXPECT_EQ(LoadAs<TDialog>(bad, &status), nullptr);
        EXPECT_EQ(status, c.Status);
    }

    // Cut short anywhere, inside any subview too.
    for (std::size_t n = 0; n < image.size(); ++n) {
        // The length runs from 0 to one byte short of the whole, so even an empty stream and a cut
        // exactly between two subviews must give a read error.
        int status = stOk;
        EXPECT_EQ(LoadAs<TDialog>(Bytes(image.begin(), image.begin() + n), &status), nullptr) << n;
        EXPECT_EQ(status, stReadError) << n;
    }
}

TEST_F(DialogStreamTest, ADialogComesBackFromAResourceFile) {
    // Declared before the resource files, so it outlives them and the open file is closed before
    // the directory goes.
    const TScratchDir dir("form");
    const std::string path = dir / "FORM.RCT";

    const auto d = Build();
    const Bytes image = StoredBytes(*d);
    {
        // The inner block destroys this writer, and with it the buffered stream, before the same
        // path is opened for reading.
        TResourceFile file(std::make_unique<TBufStream>(path, stCreate, 1024));
        ASSERT_EQ(file.Stream()->Status, stOk);
        ASSERT_TRUE(file.Put(d.get(), "FormDialog"));
    }
    TResourceFile file(std::make_unique<TBufStream>(path, stOpenRead, 1024));
    ASSERT_EQ(file.Stream()->Status, stOk);
    // Get hands over a new object that the caller owns; back below merely points into it.
    std::unique_ptr<TObject> obj(file.Get("FormDialog"));
    ASSERT_EQ(file.Stream()->Status, stOk);
    auto* back = dynamic_cast<TDialog*>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StoredBytes(*back), image);
    EXPECT_EQ(static_cast<TLabel*>(back->At(2))->Link, back->At(3));
}

} // namespace
