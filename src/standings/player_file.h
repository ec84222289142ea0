#pragma once
// The daily allowance: how many games a player has at the start of a session.
#include <cstdint>
#include <string_view>

#include "standings/player_record.h"

namespace standings {

// Games left for a returning player on `today`: unchanged on the day of the last session;
// GAMESPERDAY for each day since when today's day of the month is later than the stored one,
// and once otherwise (another month or year, or a later stored day). Unplayed days carry over;
// the count stops at the largest 16-bit number rather than wrapping.
int16_t GamesAfterAllowance(const PlayerRecord& stored, std::string_view today, int16_t gamesPerDay);
// Games for a new player: today's day of the month times GAMESPERDAY.
int16_t NewPlayerGames(std::string_view today, int16_t gamesPerDay);

}  // namespace standings
