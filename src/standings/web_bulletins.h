#pragma once
// The month's top ten for the web, written at the same moments as the bulletins: a standalone
// HTML page with the bulletin's picture, and JSON for programs. Both in UTF-8.
#include <ctime>
#include <string>

#include "standings/standings_table.h"

namespace standings {

// A page with no scripts and nothing loaded from elsewhere: the bulletin's colours and frames
// as text in a <pre>, every character (the names too) escaped where HTML would read it.
std::string HtmlBulletinText(const StandingsTable& table, const std::tm& written);

// {"month": "2026-12", "written": "2026-12-23T21:50:07", "players": [{"rank": 1, "name": ...,
// "money": ...}, ...]}: the players with money, highest first.
std::string JsonBulletinText(const StandingsTable& table, const std::tm& written);

}  // namespace standings
