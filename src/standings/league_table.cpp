/*
 * Writes and reads the keyword lines of a league table. Reading splits the text with
 * ForEachFieldLine, checks place lines with ParsePlace and gives up the whole table if one of them
 * is bad, so callers do not see part of a damaged file. The text checks made here keep control
 * characters out of the names that the screens later show.
 */
#include "standings/league_table.h"

#include <array>
#include <charconv>

namespace standings {
namespace {

constexpr std::size_t kMostBoardName = 40, kMostPlayerName = 39;

// Accepts digits and nothing else: a sign, a space, "12a" or a value beyond 32 bits gives nothing.
// The comparison of `end` is what refuses trailing characters, as from_chars alone would take the
// 12.
std::optional<std::uint32_t> Number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "rank<TAB>money<TAB>board<TAB>name".
std::optional<LeaguePlace> ParsePlace(std::string_view value) {
  std::array<std::string_view, 4> fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The first three fields need a tab after them; the fourth takes all that is left. A fifth
    // field would thus put a tab into the name, which IsShowableText refuses.
    const std::size_t tab = i + 1 < fields.size() ? value.find('\t') : std::string_view::npos;
    if (i + 1 < fields.size() && tab == std::string_view::npos) return std::nullopt;
    fields[i] = value.substr(0, tab);
    value = tab == std::string_view::npos ? std::string_view{} : value.substr(tab + 1);
  }
  const auto rank = Number(fields[0]);
  const auto money = Number(fields[1]);
  // Ranks count from 1, and money may not go beyond the largest signed 32-bit number, 2147483647.
  if (!rank || !money || *rank == 0 || *money > 0x7fffffffu) return std::nullopt;
  if (!IsShowableText(fields[2], kMostBoardName) || !IsShowableText(fields[3], kMostPlayerName)) return std::nullopt;
  return LeaguePlace{*rank, *money, std::string(fields[2]), std::string(fields[3])};
}

}  // namespace

// The views handed to `visit` point into `text` and last no longer than it does. A last line
// without LF is visited too, an empty line comes with an empty keyword, and a line without a space
// has an empty value.
void ForEachFieldLine(std::string_view text, const std::function<void(std::string_view, std::string_view)>& visit) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    visit(line.substr(0, space), space == std::string_view::npos ? std::string_view{} : line.substr(space + 1));
  }
}

std::string LeagueTableLines(const LeagueTable& table) {
  std::string out = "League " + table.leagueName + "\nBoard " + table.board + "\nMonth " + table.month + "\nFinal " + (table.final ? "yes" : "no") + "\n";
  for (const LeaguePlace& place : table.places) out += LeaguePlaceLine(place);
  return out;
}

std::string LeaguePlaceLine(const LeaguePlace& p) {
  return "Place " + std::to_string(p.rank) + "\t" + std::to_string(p.money) + "\t" + p.board + "\t" + p.name + "\n";
}

// Keyword lines may come in any order, and a repeated League, Board, Month or Final line replaces
// the earlier value. Places stay in the order of the text; their ranks are not compared with each
// other.
std::optional<LeagueTable> ReadLeagueTable(std::string_view text, std::size_t mostPlaces) {
  LeagueTable table;
  bool damaged = false;
  ForEachFieldLine(text, [&](std::string_view keyword, std::string_view value) {
    if (keyword == "League") {
      table.leagueName = value;
    } else if (keyword == "Board") {
      table.board = value;
    } else if (keyword == "Month") {
      table.month = value;
    } else if (keyword == "Final") {
      // Whatever is not exactly "yes", or no such line at all, leaves the month open.
      table.final = value == "yes";
    } else if (keyword == "Place") {
      const auto place = ParsePlace(value);
      // One place more than `mostPlaces` makes the table damaged instead of cutting it short. The
      // flag is needed because the visitor cannot stop the walk over the lines.
      if (!place || table.places.size() >= mostPlaces) damaged = true;
      else table.places.push_back(*place);
    }
  });
  if (damaged || !IsShowableText(table.leagueName, kMostBoardName) || table.month.size() != 7) return std::nullopt;
  return table;
}

// The cast lets bytes from 128 up pass: where char is signed they would be negative and count as
// below 32. `most` counts bytes.
bool IsShowableText(std::string_view text, std::size_t most) {
  if (text.empty() || text.size() > most) return false;
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

std::string MonthName(std::string_view month) {
  static constexpr std::array<const char*, 12> kNames = {"January", "February", "March",     "April",   "May",      "June",
                                                         "July",    "August",   "September", "October", "November", "December"};
  // "2026-12" gives 12 and so kNames[11], "December 2026"; "2026-13" fails the range check below
  // and comes back unchanged.
  const auto number = month.size() == 7 && month[4] == '-' ? Number(month.substr(5)) : std::nullopt;
  if (!number || *number < 1 || *number > 12) return std::string(month);
  return std::string(kNames[*number - 1]) + " " + std::string(month.substr(0, 4));
}

}  // namespace standings
