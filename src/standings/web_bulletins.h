#pragma once
// The month's top ten for the web, written at the same moments as the bulletins: a standalone
// HTML page with the bulletin's picture, and JSON for programs. Both in UTF-8.
#include <ctime>
#include <string>

#include "standings/score_files.h"
#include "standings/standings_table.h"

namespace standings {

// A page with no scripts and nothing loaded from elsewhere: the bulletin's colours and frames
// as text in a <pre>, every character (the names too) escaped where HTML would read it.
std::string HtmlBulletinText(const StandingsTable& table, const std::tm& written);
// The same page of another bulletin's picture (the league's), under the page title given.
std::string HtmlBulletinText(const BulletinPicture& picture, std::string_view pageTitle, const std::tm& written);

// {"month": "2026-12", "written": "2026-12-23T21:50:07", "players": [{"rank": 1, "name": ...,
// "money": ...}, ...]}: the players with money, highest first.
std::string JsonBulletinText(const StandingsTable& table, const std::tm& written);

// A CP437 text as a JSON string, quotes included, in UTF-8 with control characters escaped.
std::string JsonString(std::string_view cp437Text);
// "2026-12-23T21:50:07".
std::string DateText(const std::tm& written);

}  // namespace standings
