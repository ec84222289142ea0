/*
 * Merges the players of several score files into one ranked list, then cuts from that list what a
 * single board gets to see. RankPlayers sorts small keys of money, board and index, and builds the
 * places with their names only once the order is settled. PlacesFor relies on the board index
 * stored with each ranked player.
 */
#include "league/merge.h"

#include <algorithm>

namespace league {

std::vector<RankedPlayer> RankPlayers(const std::vector<BoardScores>& boards) {
  struct Key {
    std::uint32_t money;
    std::size_t board, index;
  };
  std::vector<Key> keys;
  for (std::size_t b = 0; b < boards.size(); ++b)
    for (std::size_t i = 0; i < boards[b].file->players.size(); ++i) keys.push_back({boards[b].file->players[i].money, b, i});
  // Boards in the order of their files' age: an earlier file's player wins a tie.
  std::vector<std::size_t> age(boards.size());
  // `age` lists the boards from earliest to latest written, and `ageRank` is its inverse. With
  // board 0 written at 23:00 and board 1 at 22:00 on one day, age is {1, 0}, and board 1 wins a
  // tie.
  for (std::size_t b = 0; b < boards.size(); ++b) age[b] = b;
  std::stable_sort(age.begin(), age.end(), [&](std::size_t a, std::size_t b) {
    return boards[a].file->header.written < boards[b].file->header.written;
  });
  std::vector<std::size_t> ageRank(boards.size());
  for (std::size_t r = 0; r < age.size(); ++r) ageRank[age[r]] = r;
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.money != b.money) return a.money > b.money;
    if (a.board != b.board) return ageRank[a.board] < ageRank[b.board];
    return a.index < b.index;
  });
  std::vector<RankedPlayer> ranked;
  ranked.reserve(keys.size());
  for (const Key& k : keys) {
    const ScoreEntry& entry = boards[k.board].file->players[k.index];
    ranked.push_back({{static_cast<std::uint32_t>(ranked.size() + 1), entry.money, boards[k.board].boardName, entry.name}, k.board});
  }
  return ranked;
}

std::vector<standings::LeaguePlace> PlacesFor(const std::vector<RankedPlayer>& ranked, std::size_t board,
                                              std::size_t firstPlaces) {
  std::vector<standings::LeaguePlace> places;
  // Ranks stay those of the full list: with two first places and a board whose players rank 1 and
  // 4, it gets ranks 1, 2 and 4.
  for (std::size_t i = 0; i < ranked.size(); ++i)
    if (i < firstPlaces || ranked[i].board == board) places.push_back(ranked[i].place);
  return places;
}

}  // namespace league
