#pragma once

#include "helpfile/help_file.h"
#include "helpfile/help_topic.h"
#include "ui/controls/scroller.h"

#include <array>
#include <cstdint>
#include <memory>

// Shows one topic of a help file, wrapped to its width, with the topic's
// cross references lit and one of them selected. Tab and Shift-Tab move the
// selection, Enter or a double click follows it, Alt-F1 (or cmUndo) goes back
// through the last topics shown, Esc closes the window. cmHelpHelp and
// cmHelpIndex switch to the topics on help and the index.
//
// While a viewer lives cmUndo is enabled; its help context is hcHelp, which
// gives the status line the help keys.
class THelpViewer : public TScroller {
public:
    // Takes the help file and shows the topic numbered context.
    THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                std::unique_ptr<THelpFile> helpFile, int context);
    ~THelpViewer() override;

    static constexpr int MaxStack = 8;
    // The width of the area, whatever the view's: lines that do not wrap
    // can be scrolled to.
    static constexpr int AreaWidth = 78;

    // The topics shown last, the one on show first; 0 fills the free places.
    std::array<std::int16_t, MaxStack> Stack{};
    std::unique_ptr<THelpFile> HFile;
    std::unique_ptr<THelpTopic> Topic;
    // The selected cross reference, from 1.
    int Selected = 1;

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Remembers topic as the one on show; the oldest of MaxStack is lost.
    void PushTopic(int topic);
    // Forgets the topic on show and returns the one before it, or 0 when no
    // earlier one is remembered.
    int PopTopic();
    // Reads topic from the help file and shows it from its start.
    void ShowTopic(int topic);
    // Scrolls just enough for the selected reference's first character to
    // show.
    void ScrollToSelected();

private:
    // Follows the selected reference when there is one.
    // Where the selected reference begins and where it leads; false when
    // none is selected.
    bool SelectedRef(TPoint& loc, std::int16_t& ref) const;
    void FollowSelected();
    void FollowRef(int ref);
    // The topic from the help file, or the invalid topic when there is no
    // file or nothing readable.
    std::unique_ptr<THelpTopic> ReadTopic(int topic);
    int TopicWidth() const;
};
