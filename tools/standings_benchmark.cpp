// Prints how long the player file's scans take on big files: FindOrCreatePlayer for the caller
// stored last, SavePlayer at the end of the session, and the standings pass of the score board,
// each beside a plain read of the same file (the page cache warm), as times and as ratios. Each
// figure is the fastest of several runs. Run from any directory; it works in a scratch directory
// of its own.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/shared_file.h"
#include "doorkit/door.h"
#include "standings/player_record.h"
#include "standings/standings.h"
#include "standings/standings_table.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A month's file: its header and `players` players with money, the last one "Last Caller".
void WritePlayerFile(long players, const std::string& today) {
  std::ofstream out(standings::kPlayerFileName, std::ios::binary | std::ios::trunc);
  standings::PlayerRecord record;
  record.lastPlayDate = today;
  auto write = [&out](const standings::PlayerRecord& r) {
    const auto bytes = standings::EncodePlayerRecord(r);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write(record);
  for (long i = 1; i <= players; ++i) {
    record.playerName = i == players ? std::string("Last Caller") : "Player " + std::to_string(i);
    record.totalMoney = static_cast<int32_t>((i * 7919) % 100000);
    record.gamesLeft = 5;
    write(record);
  }
}

double PlainReadMs() {
  const auto start = Clock::now();
  auto opened = common::OpenWithRetry(standings::kPlayerFileName, "rb");
  std::vector<unsigned char> block(64 * 1024);
  std::size_t total = 0;
  for (std::size_t got; (got = opened.file->Read(block.data(), block.size())) > 0;) total += got;
  opened.file->Close();
  if (total == 0) std::puts("nothing read");
  return MsSince(start);
}

double FindOrCreateMs() {
  doorControl.callerName = "last caller";
  const auto start = Clock::now();
  standings::FindOrCreatePlayer();
  const double ms = MsSince(start);
  if (standings::currentPlayer.playerName.view() != "Last Caller") std::puts("caller not found");
  return ms;
}

double SavePlayerMs() {
  const auto start = Clock::now();
  standings::SavePlayer();
  return MsSince(start);
}

double StandingsPassMs() {
  const auto start = Clock::now();
  auto opened = common::OpenWithRetry(standings::kPlayerFileName, "r+b");
  opened.file->Seek(static_cast<long>(standings::kPlayerRecordSize));
  const standings::StandingsTable table = standings::BuildStandings(*opened.file, false);
  opened.file->Close();
  const double ms = MsSince(start);
  if (table.places[0].empty()) std::puts("no standings");
  return ms;
}

// The fastest of a few runs: the figure least disturbed by whatever else the machine does.
double Fastest(double (*measure)()) {
  double best = measure();
  for (int run = 1; run < 7; ++run) best = std::min(best, measure());
  return best;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cube-standings-benchmark-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const std::filesystem::path scratch = pattern;
  std::filesystem::current_path(scratch);
  const std::string today = standings::TodayString();

  std::printf("%9s %11s %8s %14s %14s %14s %14s\n", "players", "file bytes", "read ms", "lookup ms (x)",
              "save ms (x)", "standings (x)", "end of session");
  for (const long players : {10000L, 100000L, 1000000L}) {
    WritePlayerFile(players, today);
    PlainReadMs();  // the file in the page cache for every measurement alike
    const double read = Fastest(PlainReadMs);
    const double find = Fastest(FindOrCreateMs);
    const double save = Fastest(SavePlayerMs);
    const double pass = Fastest(StandingsPassMs);
    std::printf("%9ld %11ld %8.2f %8.2f (%.2f) %8.3f (%.2f) %8.2f (%.2f) %8.2f (%.2f)\n", players,
                static_cast<long>(std::filesystem::file_size(standings::kPlayerFileName)), read, find, find / read, save,
                save / read, pass, pass / read, save + pass, (save + pass) / read);
  }
  std::puts("(x): the time as a multiple of the plain read; end of session: SavePlayer and the standings pass");
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(scratch);
  return 0;
}
