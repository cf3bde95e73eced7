/*
 * Keeps the texts of every list in one queue, with Used as the running sum of Cost over it. Adding
 * drops a duplicate, evicts from the front and appends at the back, so a list is read by walking
 * the queue backwards.
 */
#include "ui/controls/history_list.h"

#include <algorithm>
#include <deque>

namespace {

struct THistoryEntry {
    std::uint16_t Id;
    std::string Text;
};

// All lists in one queue, oldest first, so that the oldest text of any list
// is the first to go when room is needed.
std::deque<THistoryEntry> Entries;
std::size_t Used = 0;

std::size_t Cost(const THistoryEntry& e) { return e.Text.size() + HistoryEntryOverhead; }

constexpr std::size_t MaxText = 255;

} // namespace

void HistoryAdd(std::uint16_t id, std::string_view text) {
    if (text.empty())
        return;
    THistoryEntry entry{id, std::string(text.substr(0, MaxText))};
    const auto same = std::find_if(Entries.begin(), Entries.end(), [&](const THistoryEntry& e) {
        return e.Id == id && e.Text == entry.Text;
    });
    if (same != Entries.end()) {
        Used -= Cost(*same);
        Entries.erase(same);
    }
    // A text cut to 255 costs at most 258, below the capacity of 1024, so evicting always makes
    // enough room.
    while (!Entries.empty() && Used + Cost(entry) > HistoryCapacity) {
        Used -= Cost(Entries.front());
        Entries.pop_front();
    }
    Used += Cost(entry);
    Entries.push_back(std::move(entry));
}

int HistoryCount(std::uint16_t id) {
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                          [id](const THistoryEntry& e) { return e.Id == id; }));
}

std::string HistoryStr(std::uint16_t id, int index) {
    if (index < 0)
        return {};
    for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
        if (it->Id == id && index-- == 0)
            return it->Text;
    return {};
}

void ClearHistory() {
    Entries.clear();
    Used = 0;
}
