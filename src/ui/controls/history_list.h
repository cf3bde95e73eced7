#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The input histories of the program: one list of texts per history number,
// most recent first, kept in memory for the run and shared by every input
// line that names the number. All lists together hold at most
// HistoryCapacity bytes; when a new text does not fit, the oldest texts of
// any list make room for it.

// Each text is counted with its length and its history number.
inline constexpr std::size_t HistoryCapacity = 1024;
inline constexpr std::size_t HistoryEntryOverhead = 3;

// Puts text at the front of the list id. An empty text is not added; a text
// the list already holds moves to the front; a text longer than 255
// characters is cut, as no input line holds more.
void HistoryAdd(std::uint16_t id, std::string_view text);
int HistoryCount(std::uint16_t id);
// The text at index of list id, 0 the most recent; empty when there is none.
std::string HistoryStr(std::uint16_t id, int index);
void ClearHistory();
