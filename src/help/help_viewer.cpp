/*
 * Draws help topics wrapped to the view's width and lets keys, clicks and commands move among
 * their cross references. Following a reference pushes the new topic's number on Stack and then
 * calls ShowTopic; going back pops the stack and shows the number now on top. Topic counts its
 * lines from 1 while Delta and the rows of the view count from 0, so the two differ by one
 * wherever they meet. Topic is replaced as a whole and is never null between construction and
 * destruction, so the methods use it unchecked.
 */
#include "help/help_viewer.h"

#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "streams/stream.h"
#include "ui/views/group.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Entries 6, 7 and 8 of the help window's palette: normal text, a cross
// reference and the selected cross reference.
const TPalette HelpViewerPalette{6, 7, 8};

} // namespace

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                         std::unique_ptr<THelpFile> helpFile, int context)
    : TScroller(bounds, hScrollBar, vScrollBar), HFile(std::move(helpFile)) {
    Options |= ofSelectable;
    GrowMode = gfGrowHiX | gfGrowHiY;
    HelpCtx = hcHelp;
    // The order matters: the topic is read, then given its width, and only then counted, because
    // wrapping decides how many lines there are.
    Topic = ReadTopic(context);
    Topic->SetWidth(TopicWidth());
    SetLimit(AreaWidth, Topic->NumLines());
    // The first topic is remembered too, so that going back from the first reference followed
    // finds it.
    Stack[0] = static_cast<std::int16_t>(context);
    EnableCommands(TCommandSet{cmZoom, cmUndo});
}

THelpViewer::~THelpViewer() {
    HFile.reset();
    Topic.reset();
    // Previous Topic means nothing once no help is on show.
    DisableCommand(cmUndo);
}

const TPalette* THelpViewer::GetPalette() const { return &HelpViewerPalette; }

// Falls back to the invalid topic, so callers can store the result in Topic without checking for
// null.
std::unique_ptr<THelpTopic> THelpViewer::ReadTopic(int topic) {
    std::unique_ptr<THelpTopic> t = HFile ? HFile->GetTopic(topic) : nullptr;
    return t ? std::move(t) : THelpFile::InvalidTopic();
}

// At least 1, so that a view shrunk to no columns still has a width to cut lines at.
int THelpViewer::TopicWidth() const { return std::max(1, Size.X); }

// Rewraps the topic before counting its lines, since a narrower view can need more of them. The
// horizontal limit stays as it was.
void THelpViewer::ChangeBounds(const TRect& bounds) {
    TScroller::ChangeBounds(bounds);
    Topic->SetWidth(TopicWidth());
    SetLimit(Limit.X, Topic->NumLines());
}

void THelpViewer::Draw() {
    const std::uint8_t normal = MapColor(1);
    const std::uint8_t refColor = MapColor(2);
    const std::uint8_t selectedColor = MapColor(3);
    Topic->SetWidth(TopicWidth());

    // References are stored in the order of their text, so one walk down the
    // rows meets them in turn, starting with the first on or below the top
    // row (or the last, which then shows nowhere).
    const int numRefs = Topic->GetNumCrossRefs();
    // The reference whose place is in loc, counted from 1; 0 means that no reference is left to
    // colour.
    int current = 0; // none
    TPoint loc;
    std::uint8_t length = 0;
    std::int16_t ref = 0;
    if (numRefs > 0) {
        current = 1;
        Topic->GetCrossRef(current, loc, length, ref);
        while (current < numRefs && loc.Y <= Delta.Y)
            Topic->GetCrossRef(++current, loc, length, ref);
    }

    TDrawBuffer b;
    for (int row = 0; row < Size.Y; ++row) {
        const int lineNo = Delta.Y + row + 1;
        b.MoveChar(0, ' ', normal, Size.X);
        const std::string line = Topic->GetLine(lineNo);
        if (Delta.X < static_cast<int>(line.size()))
            b.MoveStr(0,
                      std::string_view(line).substr(static_cast<std::size_t>(Delta.X),
                                                    static_cast<std::size_t>(Size.X)),
                      normal);
        // One line can hold several references, so this goes on until the next one lies on another
        // line.
        while (current > 0 && loc.Y == lineNo) {
            // Clips the reference to the view. With loc.X 10, length 8, Delta.X 12 and Size.X 40,
            // columns 0 to 5 are coloured; a reference scrolled out sideways gives an empty range.
            const int from = std::max(loc.X, Delta.X) - Delta.X;
            const int to = std::min(loc.X + length - Delta.X, Size.X);
            const std::uint8_t color = current == Selected ? selectedColor : refColor;
            for (int x = from; x < to; ++x)
                b.PutAttribute(x, color);
            // After the last reference loc would keep matching this line, so current goes to 0 to
            // end the loop.
            if (current < numRefs)
                Topic->GetCrossRef(++current, loc, length, ref);
            else
                current = 0;
        }
        WriteLine(0, row, Size.X, 1, b);
    }
}

// Shifts from the back so that no entry is overwritten before it has moved. Pushing 9 on {5, 3, 0,
// ...} gives {9, 5, 3, ...}.
void THelpViewer::PushTopic(int topic) {
    std::move_backward(Stack.begin(), Stack.end() - 1, Stack.end());
    Stack[0] = static_cast<std::int16_t>(topic);
}

// The reverse of PushTopic: {9, 5, 3, ...} becomes {5, 3, ...} and 5 is returned, with the last
// place filled with 0.
int THelpViewer::PopTopic() {
    std::move(Stack.begin() + 1, Stack.end(), Stack.begin());
    Stack[MaxStack - 1] = 0;
    return Stack[0];
}

// Leaves Stack alone; the caller pushes or pops first.
void THelpViewer::ShowTopic(int topic) {
    // The new topic is read before the old one is let go, so that memory
    // running out on the way leaves a topic to draw.
    Topic = ReadTopic(topic);
    Topic->SetWidth(TopicWidth());
    ScrollTo(0, 0);
    SetLimit(Limit.X, Topic->NumLines());
    Selected = 1;
    DrawView();
}

// Selected is 1 even in a topic without references, so the range has to be checked before the
// reference is used.
bool THelpViewer::SelectedRef(TPoint& loc, std::int16_t& ref) const {
    if (Selected < 1 || Selected > Topic->GetNumCrossRefs())
        return false;
    std::uint8_t length = 0;
    Topic->GetCrossRef(Selected, loc, length, ref);
    return true;
}

void THelpViewer::ScrollToSelected() {
    TPoint loc;
    std::int16_t ref = 0;
    if (!SelectedRef(loc, ref))
        return;
    const int line = loc.Y - 1; // rows of the area count from 0
    // Each axis changes only when the first character lies outside the view. With Size.Y 10 and
    // Delta.Y 0, row 14 gives d.Y 5, which puts it in the last row shown.
    TPoint d = Delta;
    if (loc.X < d.X)
        d.X = loc.X;
    else if (loc.X > d.X + Size.X - 1)
        d.X = loc.X - Size.X + 1;
    if (line < d.Y)
        d.Y = line;
    else if (line > d.Y + Size.Y - 1)
        d.Y = line - Size.Y + 1;
    if (!(d == Delta))
        ScrollTo(d.X, d.Y);
}

// Both steps are needed: ShowTopic alone would leave Stack without the topic on show, and the next
// PopTopic would go back too far.
void THelpViewer::FollowRef(int ref) {
    PushTopic(ref);
    ShowTopic(ref);
}

void THelpViewer::FollowSelected() {
    TPoint loc;
    std::int16_t ref = 0;
    if (SelectedRef(loc, ref))
        FollowRef(ref);
}

void THelpViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    switch (event.What) {
    case evKeyDown: {
        const int numRefs = Topic->GetNumCrossRefs();
        switch (event.KeyCode) {
        case kbTab:
            if (numRefs > 0) {
                // The selection wraps around: with three references Tab goes from 3 to 1, and
                // Shift-Tab from 1 to 3.
                Selected = Selected >= numRefs ? 1 : Selected + 1;
                ScrollToSelected();
            }
            break;
        case kbShiftTab:
            if (numRefs > 0) {
                Selected = Selected <= 1 ? numRefs : Selected - 1;
                ScrollToSelected();
            }
            break;
        case kbEnter:
            FollowSelected();
            break;
        case kbEsc:
            // The window closes as if its close command had come.
            PutEvent(TEvent::Message(evCommand, cmClose));
            break;
        case kbAltF1:
            ShowTopic(PopTopic());
            break;
        default:
            // Other keys leave without a redraw and with the event uncleared.
            return;
        }
        // ScrollToSelected does nothing when the reference is already in view, so the new
        // selection needs this redraw to show.
        DrawView();
        ClearEvent(event);
        break;
    }
    case evMouseDown: {
        // The click as a place in the text: column and row from 0.
        const TPoint at = MakeLocal(event.Where) + Delta;
        const int numRefs = Topic->GetNumCrossRefs();
        for (int i = 1; i <= numRefs; ++i) {
            TPoint loc;
            std::uint8_t length = 0;
            std::int16_t ref = 0;
            Topic->GetCrossRef(i, loc, length, ref);
            // The end is exclusive: a reference at column 4 with length 6 is hit by columns 4 to
            // 9.
            if (loc.Y == at.Y + 1 && at.X >= loc.X && at.X < loc.X + length) {
                Selected = i;
                DrawView();
                if (event.Double)
                    FollowRef(ref);
                ClearEvent(event);
                // FollowRef may have replaced Topic, and numRefs would then belong to the old one,
                // so the search must stop here.
                break;
            }
        }
        break;
    }
    case evCommand:
        switch (event.Command) {
        case cmClose:
            // The viewer ends the modal state only when its owner is modal; otherwise the event
            // stays uncleared.
            if (Owner && (Owner->State & sfModal)) {
                EndModal(cmClose);
                ClearEvent(event);
            }
            break;
        case cmUndo:
            ShowTopic(PopTopic());
            ClearEvent(event);
            break;
        case cmHelpHelp:
            // Goes through FollowRef like a reference, so that cmUndo leads back to the topic
            // shown before.
            FollowRef(hcHelpHelp);
            ClearEvent(event);
            break;
        case cmHelpIndex:
            FollowRef(hcHelpIndex);
            ClearEvent(event);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}
