#pragma once
// The league standings as the door shows them (in the look of the score board) and as bulletins.
#include <ctime>
#include <string>
#include <string_view>

#include "standings/league_table.h"

namespace standings {

// Places shown by the door: two pages of ten.
constexpr std::size_t kLeagueShownPlaces = 20;
constexpr int kLeaguePages = 2;

// Page 0 (places 1-10) or 1 (11-20) of the score board's screen for the league; the caller's
// own place ("Your place: 57 of 3012"), found by name among this board's players, under the
// title when it is not among the twenty.
std::string LeagueScreenText(const LeagueTable& table, int page, std::string_view callerName);
// How many pages the table fills (1 or 2).
int LeaguePageCount(const LeagueTable& table);

// The bulletins of the league's first ten places.
std::string LeagueAnsiBulletinText(const LeagueTable& table);
std::string LeaguePlainBulletinText(const LeagueTable& table);
std::string LeagueHtmlBulletinText(const LeagueTable& table, const std::tm& written);
// {"league": ..., "month": "2026-12", "final": false, "written": ..., "players": [{"rank": 1,
// "name": ..., "board": ..., "money": ...}, ...]}: every place the board has.
std::string LeagueJsonBulletinText(const LeagueTable& table, const std::tm& written);

}  // namespace standings
