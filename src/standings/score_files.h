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

// The same screens of other standings (the league's): ten lines of 47 characters or fewer
// (right-aligned in the standings column), under a title of their own.
using BoardLines = std::array<std::string, 10>;
struct BoardTitle {
  std::string text;         // centred on the title row
  std::string note;         // centred two rows below it, in red; may be empty
  bool boardColumn = true;  // a "Board" heading between the name's and the money's
  bool scoreScreen = true;  // drawn on the score screen (else on the bulletin)
};
// Null `title`: the month's own standings, as above.
std::string ScoresText(const BoardLines& lines, const BoardTitle* title);
std::string AnsiBulletinText(const BoardLines& lines, const BoardTitle* title);
std::string PlainBulletinText(const BoardLines& lines, const BoardTitle* title);

// The bulletin's picture as cells, standings included: 26 rows of columns 1-79. The web
// bulletins are drawn from it.
constexpr int kBulletinRows = 26;
constexpr int kBulletinColumns = 79;
using BulletinPicture = std::array<std::array<doorkit::Cell, kBulletinColumns>, kBulletinRows>;
BulletinPicture BulletinCells(const StandingsTable& table);
BulletinPicture BulletinCells(const BoardLines& lines, const BoardTitle* title);

}  // namespace standings
