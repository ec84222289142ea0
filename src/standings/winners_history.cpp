/*
 * Converts the list of past winners between its file bytes, its form in memory and the screen that
 * shows it. A closed month becomes a text whose first seven characters identify it; that prefix
 * tells whether the month is already at the top, and rotation puts a new text there and drops the
 * oldest. The functions only take and return values: no file is opened here, so reading, checking,
 * rotating and writing in the right order is up to the caller.
 */
#include "standings/winners_history.h"

#include <algorithm>

#include "doorkit/cp437.h"
#include "standings/file_layout.h"
#include "standings/screen_parts.h"
#include "standings/standings_table.h"

namespace standings {
namespace {

using P = ScreenPart;
using common::kBlack, common::kBlue, common::kRed;

// The winners screen: 23 rows; the history rows 9-20 come from the row format.
constexpr P kHistoryScreen[] = {
    {P::kPanel, 1, 1, 23, 79, OnGrey(kBlack)},
    {P::kRaised, 1, 2, 23, 78, 0},
    {P::kSunken, 2, 5, 4, 75, 0},
    {P::kText, 3, 32, 0, 0, OnGrey(kBlack), kTitle},
    {P::kSunken, 5, 4, 22, 76, 0},
    {P::kRaised, 6, 12, 8, 20, 0},
    {P::kText, 7, 14, 0, 0, OnGrey(kBlue), "Month"},
    {P::kRaised, 6, 24, 8, 38, 0},
    {P::kText, 7, 26, 0, 0, OnGrey(kBlue), "Player Name"},
    {P::kRaised, 6, 59, 8, 73, 0},
    {P::kText, 7, 61, 0, 0, OnGrey(kRed), "Total Money"},
    {P::kText, 21, 28, 0, 0, OnGrey(kBlue), "Press Any Key To Exit..."},
};

// Each row fills 79 columns, like the panel, with the entry in columns 13 to 71. The bars at
// columns 2, 4, 76 and 78 continue the two outer frames, so moving those frames means changing
// this text too.
constexpr auto kRowFormat =
    cp437::Text("\x1b[47m \x1b[0;1;47m│ \x1b[0;30;47m│   »    %-59s\x1b[47m    \x1b[0;1;47m│ \x1b[0;30;47m│ \n");

}  // namespace

History DecodeHistory(std::span<const unsigned char> bytes) {
  History history;
  for (std::size_t i = 0; i < kHistoryEntries; ++i) {
    const std::size_t start = i * kHistoryEntrySize;
    // With 200 bytes, entries 0 and 1 are whole, entry 2 gets the 40 bytes from 160 on, and entry
    // 3 would start at 240, so the loop ends and the rest stay empty.
    if (start >= bytes.size()) break;
    const auto entry = bytes.subspan(start, std::min(kHistoryEntrySize, bytes.size() - start));
    const auto end = std::find(entry.begin(), entry.end(), 0);
    history[i] = std::string_view(reinterpret_cast<const char*>(entry.data()), static_cast<std::size_t>(end - entry.begin()));
  }
  return history;
}

std::array<unsigned char, kHistorySize> EncodeHistory(const History& history) {
  // The zeros set here supply each terminator and the padding: a text has at most 59 characters in
  // its 80 bytes.
  std::array<unsigned char, kHistorySize> bytes{};
  for (std::size_t i = 0; i < kHistoryEntries; ++i) {
    const std::string_view text = history[i].view();
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * kHistoryEntrySize));
  }
  return bytes;
}

// "12-31-2026" gives "12-2026", five spaces and the winner line. A date shorter than four
// characters is taken whole as the year.
std::string HistoryEntry(std::string_view closingDate, std::string_view winnerLine) {
  const std::string_view year = closingDate.substr(closingDate.size() - std::min<std::size_t>(4, closingDate.size()));
  return std::string(closingDate.substr(0, 2)) + "-" + std::string(year) + "     " + std::string(winnerLine);
}

History Rotated(const History& history, std::string_view newEntry) {
  History rotated;
  rotated[0] = newEntry;
  // Stopping one before the end drops the oldest entry, which has no place left.
  std::copy(history.begin(), history.end() - 1, rotated.begin() + 1);
  return rotated;
}

bool RecordsMonth(const History& history, std::string_view entry) {
  constexpr std::size_t kMonthAndYear = 7;
  const std::string_view newest = history[0].view();
  // Compares texts such as "12-2026". An empty newest entry matches nothing, so a blank history
  // records no month.
  return !newest.empty() && newest.substr(0, kMonthAndYear) == entry.substr(0, kMonthAndYear);
}

std::string HistoryScreenText(const History& history) {
  common::ScreenCanvas canvas;
  Draw(canvas, kHistoryScreen);
  unsigned char attribute = 0x07;
  // The black background is set before the clear, since many terminals fill erased cells with the
  // current background.
  std::string out = "\x1b[?7h\x1b[40m\x1b[2J";
  out += CanvasRows(canvas, 1, 8, attribute, false, true);
  // Twelve entries fill rows 9 to 20 in place of the canvas's own rows, so a part drawn there
  // would not show.
  for (const FixedText<59>& entry : history) out += FormatRow(kRowFormat, ShownName(entry.view()));
  attribute = common::Attr(common::kBlack, common::kGrey);  // as each row ends
  out += CanvasRows(canvas, 21, 23, attribute, false, false);
  return out + "\x1b[40m\x1b[0m";
}

}  // namespace standings
