#pragma once
// The texts of the score board's files: the score screen scores.tmp, the ANSI bulletin and the
// plain bulletin, line breaks as "\n" (the files are written in text mode, each as CR LF).
#include <string>

#include "standings/standings_table.h"

namespace standings {

std::string ScoresText(const StandingsTable& table);
std::string AnsiBulletinText(const StandingsTable& table);
std::string PlainBulletinText(const StandingsTable& table);

}  // namespace standings
