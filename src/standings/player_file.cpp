#include "standings/player_file.h"

#include <algorithm>

#include "common/show_screen.h"
#include "config/game_settings.h"
#include "doorkit/door.h"
#include "standings/open_or_make.h"
#include "standings/player_reader.h"
#include "standings/screens.h"

namespace standings {

PlayerRecord currentPlayer;

namespace {

// Where FindOrCreatePlayer left the caller's record, so that SavePlayer writes it back without
// a scan while the player file is still that file.
struct PlayerPlace {
  std::optional<common::FileIdentity> file;
  long index = 0;
};
std::optional<PlayerPlace> currentPlace;


int16_t Clamp16(long games) { return static_cast<int16_t>(std::clamp<long>(games, INT16_MIN, INT16_MAX)); }

bool WriteRecordAt(common::SharedFile& file, long index, const PlayerRecord& record) {
  const PlayerRecordBytes bytes = EncodePlayerRecord(record);
  return file.Seek(PlayerReader::OffsetOf(index)) && file.Write(bytes.data(), bytes.size());
}

// Writes the caller's record where it was found, if it is still there: the same file, the same
// name at that place.
bool WriteWhereFound(common::SharedFile& file) {
  if (!currentPlace || !currentPlace->file || file.Identity() != currentPlace->file) return false;
  PlayerRecordBytes bytes{};
  if (!file.Seek(PlayerReader::OffsetOf(currentPlace->index)) || file.Read(bytes.data(), bytes.size()) != bytes.size() ||
      !RecordNameMatches(bytes.data(), currentPlayer.playerName.view()))
    return false;
  return WriteRecordAt(file, currentPlace->index, currentPlayer);
}

PlayerRecord HeaderRecord(std::string_view today) {
  PlayerRecord header;
  header.lastPlayDate = today;
  return header;
}

}  // namespace

int16_t GamesAfterAllowance(const PlayerRecord& stored, std::string_view today, int16_t gamesPerDay) {
  if (stored.lastPlayDate == today) return stored.gamesLeft;
  const int storedDay = DayOf(stored.lastPlayDate.view()), todayDay = DayOf(today);
  const long days = todayDay > storedDay ? todayDay - storedDay : 1;
  return Clamp16(stored.gamesLeft + days * gamesPerDay);
}

int16_t NewPlayerGames(std::string_view today, int16_t gamesPerDay) {
  return Clamp16(static_cast<long>(DayOf(today)) * gamesPerDay);
}

void FindOrCreatePlayer() {
  const std::string today = TodayString();
  const int16_t gamesPerDay = config::gameSettings.gamesPerDay;
  const PlayerRecordBytes header = EncodePlayerRecord(HeaderRecord(today));
  const std::unique_ptr<common::SharedFile> file = OpenOrMake(kPlayerFileName, header);
  if (!file) common::FatalFileError(kPlayerFileName);
  PlayerReader reader(*file);
  PlayerRecord record;
  bool found = false;
  // Record 0 is the header, never a player, whatever the caller's name.
  const std::string_view caller = doorControl.callerName.view();
  while (const unsigned char* bytes = reader.NextBytes())
    if (reader.LastIndex() > 0 && RecordNameMatches(bytes, caller)) {
      PlayerRecordBytes copy;
      std::copy_n(bytes, kPlayerRecordSize, copy.begin());
      record = DecodePlayerRecord(copy);
      found = true;
      break;
    }

  currentPlace = PlayerPlace{file->Identity(), found ? reader.LastIndex() : std::max(reader.LastIndex() + 1, 1L)};
  if (found) {
    currentPlayer = record;
    currentPlayer.gamesLeft = GamesAfterAllowance(record, today, gamesPerDay);
    currentPlayer.lastPlayDate = today;
  } else {
    currentPlayer = PlayerRecord{};
    currentPlayer.playerName = doorControl.callerName.view();
    currentPlayer.lastPlayDate = today;
    currentPlayer.gamesLeft = NewPlayerGames(today, gamesPerDay);
    // Appended after the last whole record: a damaged tail is overwritten rather than left to
    // shift every later record, and a file without a whole header gets one first.
    const long sizeBefore = file->Size();
    long index = reader.LastIndex() + 1;
    const bool written = (index > 0 || WriteRecordAt(*file, index++, HeaderRecord(today))) &&
                         WriteRecordAt(*file, index, currentPlayer) && file->Flush();
    // A disk that is full takes part of a record, or none: what it took is cut off again, so
    // that the file is as it was, and the caller does not play on a record never stored.
    if (!written) {
      if (sizeBefore >= 0) file->Truncate(sizeBefore);
      file->Close();
      common::FatalFileError(kPlayerFileName);
    }
  }
  if (!file->Close()) common::FatalFileError(kPlayerFileName);

  if (currentPlayer.gamesLeft <= 0) {
    const std::string why = gamesPerDay <= 0 ? "GamesPerDay is " + std::to_string(gamesPerDay) + ", so no caller gets a game"
                                             : "no games left today (GamesPerDay " + std::to_string(gamesPerDay) + ")";
    DoorLogEvent(("Caller turned away: " + why).c_str());
    const std::string screen = NoGamesLeftScreen();
    common::ShowScreen(std::nullopt, screen, std::nullopt);
    DoorGetKey(true);
    DoorExit(1, false);
  }
}

void SavePlayer() {
  common::OpenResult opened = common::OpenWithRetry(kPlayerFileName, "r+b");
  // No file: another node has closed the month meanwhile, and the results go as when the new
  // month's file holds no record of the player.
  if (!opened && opened.error == common::OpenError::kNotFound) return;
  if (!opened) common::FatalFileError(kPlayerFileName);
  bool written = true;
  if (!WriteWhereFound(*opened.file)) {
    opened.file->Seek(0);
    PlayerReader reader(*opened.file);
    const std::string_view player = currentPlayer.playerName.view();
    while (const unsigned char* bytes = reader.NextBytes())
      if (reader.LastIndex() > 0 && RecordNameMatches(bytes, player)) {
        written = WriteRecordAt(*opened.file, reader.LastIndex(), currentPlayer);
        break;
      }
  }
  if (!opened.file->Close() || !written) common::FatalFileError(kPlayerFileName);
}

}  // namespace standings
