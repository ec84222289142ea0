#pragma once
// MONTH.DAT, the winners of the last twelve months, and month.scn, the screen that shows them.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "doorkit/fixed_text.h"

namespace standings {

constexpr const char* kHistoryFile = "MONTH.DAT";
constexpr const char* kHistoryScreenFile = "month.scn";
constexpr std::size_t kHistoryEntries = 12, kHistoryEntrySize = 80;
constexpr std::size_t kHistorySize = kHistoryEntries * kHistoryEntrySize;  // 960

// Entry 0 the most recent month; an empty text is a month not yet recorded.
using History = std::array<FixedText<59>, kHistoryEntries>;

// The entries of MONTH.DAT's bytes; a short file gives empty entries for what is missing, and
// an entry without its zero is read up to 59 characters.
History DecodeHistory(std::span<const unsigned char> bytes);
// 960 bytes: each entry's text, its zero and zero bytes to its 80th byte.
std::array<unsigned char, kHistorySize> EncodeHistory(const History& history);

// The entry of a closed month: characters 1-2 of the closing date, "-", its last four
// characters, five spaces and the winner line.
std::string HistoryEntry(std::string_view closingDate, std::string_view winnerLine);
// The new entry first, then the old entries 0 to 10.
History Rotated(const History& history, std::string_view newEntry);
// Whether the newest entry already records the month of `entry`: the same month, "-" and year
// (its first seven characters).
bool RecordsMonth(const History& history, std::string_view entry);

// The text of month.scn, line breaks as "\n".
std::string HistoryScreenText(const History& history);

}  // namespace standings
