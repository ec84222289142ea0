#pragma once
// The league standings as bulletins (ANSI, plain, HTML, JSON), where LEAGUE.CFG names them.
#include "league/league_config.h"
#include "league/league_run.h"
#include "standings/league_table.h"

namespace league {

// False when a named bulletin cannot be written (the others are still written).
bool WriteLeagueBulletins(const RunContext& run, const LeagueConfig& config, const standings::LeagueTable& table);

}  // namespace league
