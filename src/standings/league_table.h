#pragma once
// The league's standings as a board installs them (LEAGUE.DAT in the game's folder): the players
// of every board of the league, ranked by money, each with the board's name. Text lines
// "Keyword value"; a place is "Place rank<TAB>money<TAB>board<TAB>name".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standings {

constexpr const char* kLeagueStandingsFile = "LEAGUE.DAT";

struct LeaguePlace {
  std::uint32_t rank = 0;
  std::uint32_t money = 0;
  std::string board;
  std::string name;
};

struct LeagueTable {
  std::string leagueName;
  std::string month;  // "2026-12"
  std::string board;  // the board these standings are for, as the places name it
  bool final = false;  // the month is closed: these are its final standings
  std::vector<LeaguePlace> places;  // by rank; the first places, then any others the board needs
};

// Each line of a text of keyword lines: the keyword up to the first space and the rest. A line
// ends at LF (a CR before it is dropped).
void ForEachFieldLine(std::string_view text, const std::function<void(std::string_view, std::string_view)>& visit);

// The lines of the table: League, Month, Final, then one Place line each.
std::string LeagueTableLines(const LeagueTable& table);
std::string LeaguePlaceLine(const LeaguePlace& place);
// The table of such lines among others (which are skipped); nothing when a line it knows is
// damaged or the league's name or month is missing. `mostPlaces` bounds what is read.
std::optional<LeagueTable> ReadLeagueTable(std::string_view text, std::size_t mostPlaces);

// Whether a text from another board may be shown as it is: no control character (below 32,
// and 127), at most `most` characters, not empty.
bool IsShowableText(std::string_view text, std::size_t most);

// "December 2026" of "2026-12"; the text itself when it is no month.
std::string MonthName(std::string_view month);

}  // namespace standings
