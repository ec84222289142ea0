#pragma once
// The texts of the score board's files: the score screen scores.tmp, the ANSI bulletin and the
// plain bulletin, line breaks as "\n" (the files are written in text mode, each as CR LF).
#include <array>
#include <string>

#include "doorkit/screen/screen.h"
#include "standings/standings_table.h"

namespace standings {

std::string ScoresText(const StandingsTable& table);
std::string AnsiBulletinText(const StandingsTable& table);
std::string PlainBulletinText(const StandingsTable& table);

// The bulletin's picture as cells, standings included: 26 rows of columns 1-79. The web
// bulletins are drawn from it.
constexpr int kBulletinRows = 26;
constexpr int kBulletinColumns = 79;
using BulletinPicture = std::array<std::array<doorkit::Cell, kBulletinColumns>, kBulletinRows>;
BulletinPicture BulletinCells(const StandingsTable& table);

}  // namespace standings
