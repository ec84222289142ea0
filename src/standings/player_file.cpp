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

int16_t Clamp16(long games) { return static_cast<int16_t>(std::clamp<long>(games, INT16_MIN, INT16_MAX)); }

bool WriteRecordAt(common::SharedFile& file, long index, const PlayerRecord& record) {
  const PlayerRecordBytes bytes = EncodePlayerRecord(record);
  return file.Seek(PlayerReader::OffsetOf(index)) && file.Write(bytes.data(), bytes.size());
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
  while (const unsigned char* bytes = reader.NextBytes())
    if (reader.LastIndex() > 0 && NamesMatch(NameOf(bytes), doorControl.callerName.view())) {
      PlayerRecordBytes copy;
      std::copy_n(bytes, kPlayerRecordSize, copy.begin());
      record = DecodePlayerRecord(copy);
      found = true;
      break;
    }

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
    long index = reader.LastIndex() + 1;
    if (index == 0) WriteRecordAt(*file, index++, HeaderRecord(today));
    WriteRecordAt(*file, index, currentPlayer);
  }
  file->Close();

  if (currentPlayer.gamesLeft <= 0) {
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
  PlayerReader reader(*opened.file);
  while (const unsigned char* bytes = reader.NextBytes())
    if (reader.LastIndex() > 0 && NamesMatch(NameOf(bytes), currentPlayer.playerName.view())) {
      WriteRecordAt(*opened.file, reader.LastIndex(), currentPlayer);
      break;
    }
  opened.file->Close();
}

}  // namespace standings
