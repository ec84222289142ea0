#pragma once
// The hub's merge: every player of every member's newest score file of a month, ranked.
#include <cstddef>
#include <string>
#include <vector>

#include "league/league_files.h"
#include "standings/league_table.h"

namespace league {

// One member's newest score file of the month, under the name the hub's member list gives it.
struct BoardScores {
  const ScoreFile* file;
  std::string boardName;
};

struct RankedPlayer {
  standings::LeaguePlace place;
  std::size_t board;  // index into the boards merged
};

// Everyone ranked by money, highest first; among equal money the player whose board's score file
// was written earlier comes first (then by board, then in the file's order). Ranks 1, 2, 3 ...
std::vector<RankedPlayer> RankPlayers(const std::vector<BoardScores>& boards);

// What one board is sent: the first `firstPlaces` places, and the places of its own players
// further down, so that each of its callers finds their own place.
std::vector<standings::LeaguePlace> PlacesFor(const std::vector<RankedPlayer>& ranked, std::size_t board,
                                              std::size_t firstPlaces);

}  // namespace league
