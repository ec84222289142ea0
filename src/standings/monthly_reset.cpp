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

// A date's month as one number that grows with time (year * 12 + month), 0 for a date that
// holds none: a damaged header is of no month, so its file is closed.
int MonthNumber(std::string_view date) {
  const auto number = [&](std::size_t from, std::size_t to) {
    int value = 0;
    bool digits = false;
    for (std::size_t i = from; i < to && i < date.size(); ++i) {
      if (date[i] == ' ' && !digits) continue;
      if (date[i] < '0' || date[i] > '9') return -1;
      value = value * 10 + (date[i] - '0');
      digits = true;
    }
    return digits ? value : -1;
  };
  const int month = number(0, 2), year = number(6, date.size());
  if (month < 1 || month > 12 || year < 0) return 0;
  return year * 12 + month;
}

// "1-2027" for a date of January 2027, as the winners history names a month.
std::string MonthName(std::string_view date) {
  const int number = MonthNumber(date);
  if (number == 0) return "(no month)";
  return std::to_string((number - 1) % 12 + 1) + "-" + std::to_string((number - 1) / 12);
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
  if (!players) {
    if (players.error == common::OpenError::kNotFound) return;  // the first caller makes it
    // Locked by another process for the whole wait, or not to be opened: said now, rather than
    // waiting the same 20 seconds again to find the caller.
    common::FatalFileError(kPlayerFileName);
  }
  PlayerRecordBytes headerBytes{};
  PlayerRecord last;
  if (players.file->Read(headerBytes.data(), headerBytes.size()) == headerBytes.size())
    last = DecodePlayerRecord(headerBytes);
  const std::string today = TodayString();
  if (MonthOf(last.lastPlayDate.view()) == MonthOf(today)) return;
  // A month is closed only by a node whose month is later. A node whose clock is in another
  // time zone and still in the month before plays on in the file's month: closing it would
  // wipe the other nodes' players, and the next node would close it back.
  if (MonthNumber(today) < MonthNumber(last.lastPlayDate.view())) {
    const std::string warning = "This node's month " + MonthName(today) + " is earlier than the player file's " +
                                MonthName(last.lastPlayDate.view()) +
                                ": playing on in the file's month (every node must keep one time zone)";
    DoorReportToSysop(warning.c_str());
    return;
  }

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
