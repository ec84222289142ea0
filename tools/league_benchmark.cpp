// The hub's merge for a league of many boards: the time to read and rank every member's score
// file, the memory it takes, and the size of the standings file a board is sent.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "league/league_files.h"
#include "league/merge.h"

// Builds signed score files for 50 boards of 1000 players, then times one pass from their raw text
// to the signed standings text for one board. The timed part checks each signature, parses each
// file, ranks the players of all boards together, picks the places for board index 0 and signs the
// result. Making the score files stays outside the clock. Approximate memory use and the text
// sizes are worked out after it stops.
int main() {
  constexpr int kBoards = 50, kPlayers = 1000;
  std::vector<std::string> texts;
  for (int b = 0; b < kBoards; ++b) {
    league::ScoreFile file;
    file.header = {league::FileKind::kScores, {2, 250, b + 10, 0}, {2, 250, 1, 0}, "Bench League", "Board " + std::to_string(b),
                   "2026-12", "2026-12-24 23:00:0" + std::to_string(b % 10), 1, false};
    // The number comes from arithmetic, not a random source, so each run ranks the same data:
    // board 1, player 2 gets 15838 + 104729 + 1 = 120568. Since 7919 shares no factor with
    // 1638400, no two players of one board get the same number.
    for (int p = 0; p < kPlayers; ++p)
      file.players.push_back({static_cast<std::uint32_t>((p * 7919 + b * 104729) % 1638400 + 1), "Player " + std::to_string(b) + "-" + std::to_string(p)});
    texts.push_back(league::SignedScoreFile(file, "bench-key-0123456789"));
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<league::ScoreFile> files;
  std::size_t scoreBytes = 0;
  for (const std::string& text : texts) {
    std::string why;
    scoreBytes += text.size();
    if (!league::SignatureValid(text, "bench-key-0123456789")) return 1;
    files.push_back(*league::ReadScoreFile(text, why));
  }
  std::vector<league::BoardScores> boards;
  // Each entry keeps a pointer into files, so files must be complete before this loop and must not
  // grow afterwards.
  for (const auto& f : files) boards.push_back({&f, f.header.boardName});
  const auto ranked = league::RankPlayers(boards);
  league::StandingsFile standings;
  standings.header = {league::FileKind::kStandings, {2, 250, 1, 0}, {2, 250, 10, 0}, "Bench League", "Board 0", "2026-12",
                      "2026-12-25 00:00:00", 2, false};
  standings.table.places = league::PlacesFor(ranked, 0, 100);
  const std::string sent = league::SignedStandingsFile(standings, "bench-key-0123456789");
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::size_t memory = 0;
  for (const auto& f : files) for (const auto& p : f.players) memory += sizeof p + p.name.capacity();
  for (const auto& r : ranked) memory += sizeof r + r.place.name.capacity() + r.place.board.capacity();
  std::printf("league of %d boards x %d players: %zu players ranked\n", kBoards, kPlayers, ranked.size());
  std::printf("  check, read and merge: %.1f ms; score files %zu bytes in all (%zu each)\n", ms, scoreBytes, scoreBytes / kBoards);
  std::printf("  memory of the merge: about %.1f MiB (the score files and the ranking)\n", static_cast<double>(memory) / 1048576.0);
  std::printf("  standings file for one board: %zu bytes (%zu places: the first 100 and its own)\n", sent.size(),
              standings.table.places.size());
  return 0;
}
