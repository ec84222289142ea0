#include <optional>

#include "common/replace_whole.h"
#include "common/show_screen.h"
#include "doorkit/door.h"
#include "standings/open_or_make.h"
#include "standings/player_record.h"
#include "standings/screens.h"
#include "standings/standings_table.h"
#include "standings/winners_history.h"

namespace standings {
namespace {

// Puts the month's entry at the head of MONTH.DAT (made with twelve empty entries where there
// is none), replacing the file whole; `history` ends up as written. A history that records the
// month already (a reset cut off after writing it is being repeated) is kept as it is. False
// when MONTH.DAT cannot be read or written.
bool RecordWinner(std::string_view entry, History& history) {
  const std::array<unsigned char, kHistorySize> empty{};
  const auto file = OpenOrMake(kHistoryFile, empty);
  if (!file) return false;
  std::array<unsigned char, kHistorySize> bytes{};
  const std::size_t got = file->Read(bytes.data(), bytes.size());
  history = DecodeHistory(std::span(bytes).first(got));
  if (RecordsMonth(history, entry)) return file->Close();
  history = Rotated(history, entry);
  const auto written = EncodeHistory(history);
  const bool replaced = file->ReplaceWhole(std::string_view(reinterpret_cast<const char*>(written.data()), written.size()));
  return file->Close() && replaced;
}

void Progress(int row, const char* text) {
  DoorSetCursor(row, 3);
  DoorPrintf("%s", text);
}

// Records the closed month and rewrites month.scn from the history; the name for
// FatalFileError of the file that failed, or null.
const char* CloseMonth(std::string_view closingDate, std::string_view winner) {
  History history;
  if (!RecordWinner(HistoryEntry(closingDate, winner), history)) return kHistoryFile;
  Progress(15, "Generating Monthly Winners Screen...");
  if (!common::ReplaceFileWhole(kHistoryScreenFile, HistoryScreenText(history), common::LineEnds::kCrLf))
    return "MONTH.SCN";
  return nullptr;
}

}  // namespace

void CheckMonthlyReset() {
  // The player file stays open, and so locked, until it is deleted: a node starting meanwhile
  // waits, then finds no file or the new month's, and the month is closed once. A reset cut off
  // anywhere (the door killed, month.scn unwritable) leaves the player file in place, and the
  // next start-up repeats it without recording the month a second time.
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

  // The old month's standings go only once its history and its screen are safely written.
  const char* failed = CloseMonth(last.lastPlayDate.view(), winner);
  if (!failed) players.file->Delete();
  players.file->Close();
  if (failed) common::FatalFileError(failed);

  Progress(16, "Done!");
  DoorSetColour(4, 7);
  Progress(18, "Press Any Key To Continue...");
  DoorGetKey(true);
}

}  // namespace standings
