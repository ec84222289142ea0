#include <optional>

#include "common/show_screen.h"
#include "doorkit/door.h"
#include "standings/open_or_make.h"
#include "standings/player_record.h"
#include "standings/screens.h"
#include "standings/standings_table.h"
#include "standings/winners_history.h"

namespace standings {
namespace {

// Puts the month's entry at the head of MONTH.DAT, made with twelve empty entries where there
// is none; returns the history as written.
History RecordWinner(std::string_view entry) {
  const std::array<unsigned char, kHistorySize> empty{};
  const auto file = OpenOrMake(kHistoryFile, empty, kHistoryFile);
  std::array<unsigned char, kHistorySize> bytes{};
  const std::size_t got = file->Read(bytes.data(), bytes.size());
  const History history = Rotated(DecodeHistory(std::span(bytes).first(got)), entry);
  const auto written = EncodeHistory(history);
  if (!file->Seek(0) || !file->Write(written.data(), written.size()) || !file->Close())
    common::FatalFileError(kHistoryFile);
  return history;
}

void WriteHistoryScreen(const History& history) {
  common::OpenResult screen = common::OpenWithRetry(kHistoryScreenFile, "wt");
  if (!screen || !screen.file->Write(HistoryScreenText(history)) || !screen.file->Close())
    common::FatalFileError("MONTH.SCN");
}

void Progress(int row, const char* text) {
  DoorSetCursor(row, 3);
  DoorPrintf("%s", text);
}

}  // namespace

void CheckMonthlyReset() {
  // The player file stays open, and so locked, until it is deleted: a node starting meanwhile
  // waits, then finds no file or the new month's, and the month is closed once.
  common::OpenResult players = common::OpenWithRetry(kPlayerFileName, "r+b");
  if (!players) return;
  PlayerRecordBytes headerBytes{};
  PlayerRecord last;
  if (players.file->Read(headerBytes.data(), headerBytes.size()) == headerBytes.size())
    last = DecodePlayerRecord(headerBytes);
  if (MonthOf(last.lastPlayDate.view()) == MonthOf(TodayString())) return;

  DoorClearScreen();
  common::ShowScreen(std::nullopt, MonthlyResetScreen(), std::nullopt);
  const StandingsTable table = BuildStandings(*players.file, true, &last);
  const std::string winner = StandingLine(table, 1);
  DoorSetColour(1, 7);
  DoorSetCursor(14, 3);
  DoorPrintf("Last Month's Winner : ");
  // Shown as it stands: a back-quote in a name must not read as a colour.
  DoorDisplay(winner.data(), static_cast<int>(winner.size()), true);

  // The old month's standings go only once its history is safely written.
  const History history = RecordWinner(HistoryEntry(last.lastPlayDate.view(), winner));
  Progress(15, "Generating Monthly Winners Screen...");
  WriteHistoryScreen(history);
  players.file->Delete();
  players.file->Close();

  Progress(16, "Done!");
  DoorSetColour(4, 7);
  Progress(18, "Press Any Key To Continue...");
  DoorGetKey(true);
}

}  // namespace standings
