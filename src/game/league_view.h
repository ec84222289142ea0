#pragma once
// The league standings on the title's L key, where cbleague has installed them.
#include <optional>
#include <string_view>

#include "standings/league_table.h"

namespace game {

// The standings in LEAGUE.DAT; nothing when there are none (no league) or they cannot be read.
std::optional<standings::LeagueTable> InstalledLeague();
// Its pages in the look of the score board, each until a key, the caller's own place on them.
void ShowLeague(const standings::LeagueTable& table, std::string_view callerName);

}  // namespace game
