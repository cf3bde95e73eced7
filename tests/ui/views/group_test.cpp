// Event routing in groups: the three phases, positional events, broadcasts
// answered through Message, command sets, focus and data transfer.
#include "support/headless_scenario.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "ui/views/group.h"
#include "ui/views/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by all probes and appended in the order of delivery, so a test can compare a whole route
// at once. The fixture empties it before each test.
std::vector<std::string> Log;

// A view that records what reaches it and, if told to, answers.
struct TProbe : TView {
    // Passing options replaces the default ofSelectable, so a test that wants more than selectable
    // has to name that bit again, as the mouse test does. Broadcasts are added to the event mask
    // here, so that the probe is sent them.
    TProbe(const TRect& r, std::string name, std::uint16_t options = ofSelectable)
        : TView(r), Name(std::move(name)) {
        Options |= options;
        EventMask |= evBroadcast;
    }
    std::string Name;
    std::uint16_t Answers = 0; // a command or broadcast this view clears
    // The base class goes first, and an event it clears is not logged. What is left is logged
    // before it is answered, so a probe that answers still shows up in Log, as "middle:bc" does
    // below.
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.What == evNothing)
            return;
        const char* kind = e.What == evKeyDown     ? "key"
                           : e.What == evCommand   ? "cmd"
                           : e.What == evBroadcast ? "bc"
                           : e.What == evMouseDown ? "mouse"
                                                   : "other";
        Log.push_back(Name + ":" + kind);
        if ((e.What & (evCommand | evBroadcast)) && e.Command == Answers)
            ClearEvent(e);
    }
};

// The tests use Desktop as soon as this object exists, so the program is set up in the
// constructor.
struct TTestApp : TApplication {
    TTestApp() { InitProgram(); }
};

struct GroupTest : HeadlessScenario<> {
    void SetUp() override { Log.clear(); }
};

TEST_F(GroupTest, FocusedEventsGoPreProcessThenFocusedThenPostProcess) {
    TTestApp app;
    auto* w = new TWindow(TRect(0, 0, 40, 10), "W", 1);
    auto* post = new TProbe(TRect(1, 1, 5, 2), "post", ofPostProcess);
    auto* focused = new TProbe(TRect(1, 2, 5, 3), "focused");
    auto* pre = new TProbe(TRect(1, 3, 5, 4), "pre", ofPreProcess);
    auto* other = new TProbe(TRect(1, 4, 5, 5), "other");
    // The post-process view goes in before the focused one and the pre-process view after it, so
    // the expected log cannot come from plain insertion order.
    for (TView* v : {static_cast<TView*>(post), static_cast<TView*>(focused),
                     static_cast<TView*>(pre), static_cast<TView*>(other)})
        w->Insert(v);
    Desktop->Insert(w);
    // Names the receiver of the middle phase outright, rather than leaving it to whichever
    // selectable view the window made current on insertion.
    focused->Select();
    Log.clear(); // the focus broadcasts

    // The event is handed straight to the application and travels down through desktop and window,
    // so this test needs no scripted input and no event loop.
    TEvent e = TEvent::Key('x');
    app.HandleEvent(e);
    // The post-process view is also selectable, and the pre-process one too;
    // each takes its phase, and the one that is neither sees nothing.
    EXPECT_EQ(Log, (std::vector<std::string>{"pre:key", "focused:key", "post:key"}));

    Log.clear();
    // Clearing command 500 turns the event into evNothing, so the post-process phase logs nothing.
    // The pre-process view had its turn before that and still appears.
    focused->Answers = 500;
    e = TEvent::Message(evCommand, 500);
    app.HandleEvent(e);
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(Log, (std::vector<std::string>{"pre:cmd", "focused:cmd"}));
}

TEST_F(GroupTest, BroadcastsGoFrontToBackUntilOneAnswers) {
    TTestApp app;
    auto* back = new TProbe(TRect(0, 0, 1, 1), "back");
    auto* middle = new TProbe(TRect(0, 0, 1, 1), "middle");
    auto* front = new TProbe(TRect(0, 0, 1, 1), "front");
    // A group of its own, outside the desktop, so that only these three probes can answer. The
    // last one inserted is the front one.
    TGroup g(TRect(0, 0, 10, 10));
    g.Insert(back);
    g.Insert(middle);
    g.Insert(front);

    middle->Answers = 700;
    // Message gives back the view that cleared the event, or null if none did. Here 700 stops at
    // middle and back never hears of it, while 701 below passes all three.
    EXPECT_EQ(Message(&g, evBroadcast, 700, nullptr), middle);
    EXPECT_EQ(Log, (std::vector<std::string>{"front:bc", "middle:bc"}));

    Log.clear();
    EXPECT_EQ(Message(&g, evBroadcast, 701, nullptr), nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"front:bc", "middle:bc", "back:bc"}));
}

TEST_F(GroupTest, MouseGoesToTheFrontmostViewUnderThePointer) {
    TTestApp app;
    auto* w = new TWindow(TRect(0, 0, 40, 10), "W", 1);
    // The base class uses up the click that selects a view unless ofFirstClick is set. Without
    // that bit the probes would find the event cleared and log no mouse entry.
    auto* under = new TProbe(TRect(2, 2, 10, 4), "under", ofSelectable | ofFirstClick);
    auto* over = new TProbe(TRect(5, 2, 12, 4), "over", ofSelectable | ofFirstClick);
    w->Insert(under);
    w->Insert(over);
    Desktop->Insert(w);
    // Column 7 lies in both probes, which cover columns 2 to 9 and 5 to 11, so the front one takes
    // the click. Column 4 in the next click lies in under alone. Screen row 4 is window row 3, the
    // second row of both.
    Screen.Click(1 + 6, 1 + 2 + 1); // window at desktop row 0 = screen row 1
    Screen.Click(1 + 3, 1 + 2 + 1);
    Screen.Then([&] { Screen.Interrupt(); });
    app.Run();
    // The running program also sends broadcasts, such as those for focus changes, which the probes
    // log. Only the mouse entries matter here.
    std::erase_if(Log, [](const std::string& s) { return !s.ends_with(":mouse"); });
    EXPECT_EQ(Log, (std::vector<std::string>{"over:mouse", "under:mouse"}));
    EXPECT_EQ(w->Current, under);
}

TEST_F(GroupTest, DisabledViewsGetNoFocusedEvents) {
    TTestApp app;
    TGroup g(TRect(0, 0, 10, 10));
    auto* pre = new TProbe(TRect(0, 0, 1, 1), "pre", ofPreProcess);
    g.Insert(pre);
    // The probe asks for the pre-process phase, so an empty log shows that being disabled
    // outweighs the phase options too.
    pre->SetState(sfDisabled, true);
    TEvent e = TEvent::Key('x');
    g.HandleEvent(e);
    EXPECT_TRUE(Log.empty());
}

TEST_F(GroupTest, CommandSetChangesAreBroadcastWhenIdle) {
    // Counts only and clears nothing, so the broadcast goes on to the other views as usual.
    struct TWatcher : TView {
        using TView::TView;
        int Seen = 0;
        void HandleEvent(TEvent& e) override {
            if (e.What == evBroadcast && e.Command == cmCommandSetChanged)
                ++Seen;
        }
    };
    TTestApp app;
    auto* watcher = new TWatcher(TRect(0, 0, 1, 1));
    watcher->EventMask |= evBroadcast;
    app.Insert(watcher);
    // The command set is reached through static functions and outlives the application, so it is
    // saved here and put back at the end. Otherwise 201 would stay disabled for later tests.
    TCommandSet saved;
    TView::GetCommands(saved);

    TView::DisableCommands(TCommandSet{200, 201});
    EXPECT_FALSE(TView::CommandEnabled(200));
    EXPECT_FALSE(TView::CommandEnabled(201));
    EXPECT_TRUE(TView::CommandEnabled(202));
    TView::DisableCommand(300); // above 255: always enabled
    EXPECT_TRUE(TView::CommandEnabled(300));
    Screen.Then([&] {
        // Commands 200 and 201 were disabled before the loop ran, and by this step they have given
        // a single broadcast between them.
        EXPECT_EQ(watcher->Seen, 1);
        TView::EnableCommand(200);
        TView::EnableCommand(200); // no change, no second broadcast
    });
    Screen.Then([&] {
        EXPECT_EQ(watcher->Seen, 2);
        EXPECT_TRUE(TView::CommandEnabled(200));
        Screen.Interrupt();
    });
    app.Run();
    TView::SetCommands(saved);
}

TEST_F(GroupTest, TabOrderIsInsertionOrder) {
    TTestApp app;
    auto* w = new TWindow(TRect(0, 0, 40, 10), "W", 1);
    auto* a = new TProbe(TRect(1, 1, 5, 2), "a");
    auto* b = new TProbe(TRect(1, 2, 5, 3), "b");
    auto* c = new TProbe(TRect(1, 3, 5, 4), "c");
    w->Insert(a);
    w->Insert(b);
    w->Insert(c);
    Desktop->Insert(w);
    EXPECT_EQ(w->Current, a); // the first selectable view inserted
    Screen.Key(kbTab);
    Screen.Then([&] {
        EXPECT_EQ(w->Current, b);
        EXPECT_TRUE(b->GetState(sfFocused));
        EXPECT_FALSE(a->GetState(sfFocused));
        // Keys queued inside a step come before the steps queued behind it, and the next check
        // relies on that. From b the first key goes back to a, the second passes the start and
        // lands on c.
        Screen.Key(kbShiftTab);
        Screen.Key(kbShiftTab);
    });
    Screen.Then([&] {
        EXPECT_EQ(w->Current, c); // wraps around
        Screen.Interrupt();
    });
    app.Run();
}

TEST_F(GroupTest, DataIsTransferredInInsertionOrder) {
    // A view whose record is its byte vector. No length is passed with the pointer, so the
    // caller's buffer must hold at least DataSize bytes.
    struct TField : TView {
        TField(const TRect& r, std::size_t n) : TView(r), Bytes(n, 0) {}
        std::vector<std::uint8_t> Bytes;
        std::size_t DataSize() override { return Bytes.size(); }
        void GetData(void* rec) override { std::memcpy(rec, Bytes.data(), Bytes.size()); }
        void SetData(const void* rec) override { std::memcpy(Bytes.data(), rec, Bytes.size()); }
    };
    TGroup g(TRect(0, 0, 10, 10));
    auto* first = new TField(TRect(0, 0, 1, 1), 2);
    auto* second = new TField(TRect(0, 0, 1, 1), 3);
    g.Insert(first);
    g.Insert(second);
    EXPECT_EQ(g.DataSize(), 5u);
    const std::uint8_t in[5] = {1, 2, 3, 4, 5};
    // The group hands each view the part of the record that follows the previous view's share:
    // bytes 0 and 1 go to first, bytes 2 to 4 to second. GetData below has to put them back at the
    // same offsets.
    g.SetData(in);
    EXPECT_EQ(first->Bytes, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(second->Bytes, (std::vector<std::uint8_t>{3, 4, 5}));
    std::uint8_t out[5] = {};
    g.GetData(out);
    EXPECT_EQ(std::memcmp(in, out, 5), 0);
}

TEST_F(GroupTest, ExecViewRunsModallyAndGivesTheFocusBack) {
    // Ends its modal run on an Enter that the base class left unhandled. The code given to
    // EndModal is what ExecView returns, and clearing the event stops the key from travelling
    // further.
    struct TModal : TGroup {
        TModal() : TGroup(TRect(5, 5, 20, 10)) {}
        void HandleEvent(TEvent& e) override {
            TGroup::HandleEvent(e);
            if (e.What == evKeyDown && e.KeyCode == kbEnter) {
                EndModal(cmOK);
                ClearEvent(e);
            }
        }
    };
    TTestApp app;
    auto* w = new TWindow(TRect(0, 0, 40, 10), "W", 1);
    auto* field = new TProbe(TRect(1, 1, 5, 2), "field");
    w->Insert(field);
    Desktop->Insert(w);
    TModal modal;
    Log.clear();
    // The input is queued first because ExecView runs its own event loop and returns only once the
    // Enter has ended it.
    Screen.Type("ab");
    Screen.Key(kbEnter);
    EXPECT_EQ(Desktop->ExecView(&modal), cmOK);
    // Keys went to the modal view, not to the window's field.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "field:key"), 0);
    // The modal view lives on the stack, so the desktop must have let go of it by the time
    // ExecView returns.
    EXPECT_EQ(modal.Owner, nullptr);
    EXPECT_TRUE(field->GetState(sfFocused));
}

TEST_F(GroupTest, ValidAsksEveryViewAndReleasedFocusOnlyTheCurrent) {
    // Refuses exactly one command and accepts the rest, so a false answer from the group can be
    // traced to one view.
    struct TRefuser : TView {
        TRefuser(const TRect& r, std::uint16_t refuses) : TView(r), Refuses(refuses) {
            Options |= ofSelectable | ofValidate;
        }
        std::uint16_t Refuses;
        bool Valid(std::uint16_t cmd) override { return cmd != Refuses; }
    };
    TGroup g(TRect(0, 0, 10, 10));
    auto* current = new TRefuser(TRect(0, 0, 1, 1), 900);
    g.Insert(current);
    g.Insert(new TRefuser(TRect(0, 1, 1, 2), cmReleasedFocus));
    EXPECT_EQ(g.Current, current);
    // One refusal is enough to make the whole group answer false, and nobody refuses 901. The
    // second view would refuse cmReleasedFocus, so the last check passes only if it is not
    // consulted.
    EXPECT_FALSE(g.Valid(900));
    EXPECT_TRUE(g.Valid(901));
    EXPECT_TRUE(g.Valid(cmReleasedFocus)); // only the current view is asked
}

} // namespace

namespace {

// A step at the head of the queue hides the input behind it from EventAvail, which neither runs
// the step nor skips it. GetEvent does run steps, and goes on until it has an event to return.
TEST_F(GroupTest, EventAvailLooksWithoutWaiting) {
    TTestApp app;
    bool stepRan = false;
    Screen.Then([&] { stepRan = true; });
    EXPECT_FALSE(app.EventAvail()); // only a step queued: not run, not waited for
    EXPECT_FALSE(stepRan);
    Screen.Key('a');
    EXPECT_FALSE(app.EventAvail()); // the step still comes first
    TEvent e;
    Screen.Then([&] { Screen.Key('b'); });
    app.GetEvent(e); // runs the first step, then gets 'a'
    EXPECT_TRUE(stepRan);
    EXPECT_EQ(e.KeyCode, 'a');
    EXPECT_FALSE(app.EventAvail());
    app.GetEvent(e); // runs the second step, which queues 'b'
    EXPECT_EQ(e.KeyCode, 'b');
}

TEST_F(GroupTest, DestroyingAViewTwiceDestroysItOnce) {
    // A member function of a local class cannot use an automatic variable of the enclosing
    // function, so the counter is static.
    static int destroyed = 0;
    struct TCounted : TView {
        using TView::TView;
        ~TCounted() override { ++destroyed; }
    };
    // The static keeps its value if the test is repeated in one process, so the count starts over
    // here.
    destroyed = 0;
    TTestApp app;
    auto* v = new TCounted(TRect(0, 0, 1, 1));
    Desktop->Insert(v);
    Screen.Then([&] {
        TView::Destroy(v);
        TView::Destroy(v);
        EXPECT_EQ(destroyed, 0); // kept until the next event is fetched
        // Gives the loop an event to fetch, and with that fetch the pending destruction is carried
        // out before the next step looks.
        Screen.Key('x');
    });
    Screen.Then([&] {
        EXPECT_EQ(destroyed, 1);
        Screen.Interrupt();
    });
    app.Run();
    // Still 1 after the loop has ended, so the second request was dropped and not merely late.
    EXPECT_EQ(destroyed, 1);
}

} // namespace
