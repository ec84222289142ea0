/*
 * Feeds a league table to the score board's own screen and bulletin writers, so the league gets
 * the same look. LinesFrom picks the lines for a page and TitleOf makes the heading, and the
 * finished pieces go to the ScoresText and bulletin functions. The JSON text is built here
 * directly and covers the whole table instead of the first places. The code relies on the places
 * being in rank order.
 */
#include "standings/league_screens.h"

#include <cstdio>

#include "standings/player_record.h"
#include "standings/score_files.h"
#include "standings/standings_table.h"
#include "standings/web_bulletins.h"

namespace standings {
namespace {

// "name (20) board (15) money (10)", 47 characters as the score board's lines.
std::string PlaceLine(const LeaguePlace& place) {
  // The line takes 20 + 1 + 15 + 1 + 10 = 47 characters, as a 32-bit amount has at most ten
  // digits; longer names and boards are cut by the precision in the format.
  char line[64];
  std::snprintf(line, sizeof line, "%-20.20s %-15.15s %10lu", ShownName(place.name).c_str(), ShownName(place.board).c_str(),
                static_cast<unsigned long>(place.money));
  return line;
}

// A place is used only where its rank fits its position. With `first` 10, the first line needs
// rank 11 at index 10; if the table goes from rank 10 straight to this board's player at 57, that
// line stays blank instead of showing 57 as 11.
BoardLines LinesFrom(const LeagueTable& table, std::size_t first) {
  BoardLines lines;
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i] = first + i < table.places.size() && table.places[first + i].rank == first + i + 1
                   ? PlaceLine(table.places[first + i])
                   : std::string(7, ' ');
  return lines;
}

BoardTitle TitleOf(const LeagueTable& table, bool scoreScreen) {
  std::string text = ShownName(table.leagueName) + " - " + MonthName(table.month);
  if (table.final) text += " (final)";
  return {text, "", true, scoreScreen};
}

}  // namespace

int LeaguePageCount(const LeagueTable& table) {
  // Counts the unbroken run of ranks from 1, so a board's own players further down do not open a
  // second page. Ten ranked places still make one page, eleven make two.
  std::size_t ranked = 0;
  while (ranked < table.places.size() && table.places[ranked].rank == ranked + 1) ++ranked;
  return ranked > 10 ? kLeaguePages : 1;
}

std::string LeagueScreenText(const LeagueTable& table, int page, std::string_view callerName) {
  BoardTitle title = TitleOf(table, true);
  for (const LeaguePlace& place : table.places) {
    // Both the board and the name must match, since players of different boards may share a name.
    // The loop stops at the first match, the caller's best place in rank order.
    if (place.rank <= kLeagueShownPlaces || place.board != table.board || !NamesMatch(place.name, callerName)) continue;
    title.note = "Your place: " + std::to_string(place.rank) + ", " + std::to_string(place.money) + " money";
    break;
  }
  // `page` must be 0 or 1; page 1 starts at index 10, which is place 11.
  return ScoresText(LinesFrom(table, static_cast<std::size_t>(page) * 10), &title);
}

std::string LeagueAnsiBulletinText(const LeagueTable& table) {
  const BoardTitle title = TitleOf(table, false);
  return AnsiBulletinText(LinesFrom(table, 0), &title);
}

std::string LeaguePlainBulletinText(const LeagueTable& table) {
  const BoardTitle title = TitleOf(table, false);
  return PlainBulletinText(LinesFrom(table, 0), &title);
}

std::string LeagueHtmlBulletinText(const LeagueTable& table, const std::tm& written) {
  const BoardTitle title = TitleOf(table, false);
  return HtmlBulletinText(BulletinCells(LinesFrom(table, 0), &title), "Cubeclimber league: " + title.text, written);
}

// Names go through JsonString from the table itself and not through ShownName as on the screens.
// `players` being empty marks the first entry, which gets no comma before it, and a table without
// places gives "players": [].
std::string LeagueJsonBulletinText(const LeagueTable& table, const std::tm& written) {
  std::string players;
  for (const LeaguePlace& p : table.places) {
    players += players.empty() ? "\n" : ",\n";
    players += "    {\"rank\": " + std::to_string(p.rank) + ", \"name\": " + JsonString(p.name) +
               ", \"board\": " + JsonString(p.board) + ", \"money\": " + std::to_string(p.money) + "}";
  }
  if (!players.empty()) players += "\n  ";
  return "{\n  \"league\": " + JsonString(table.leagueName) + ",\n  \"month\": " + JsonString(table.month) +
         ",\n  \"final\": " + (table.final ? "true" : "false") + ",\n  \"written\": \"" + DateText(written) +
         "\",\n  \"players\": [" + players + "]\n}\n";
}

}  // namespace standings
