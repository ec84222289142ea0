#include <optional>

#include "common/shared_file.h"
#include "config/game_settings.h"
#include "doorkit/door.h"
#include "standings/player_record.h"
#include "standings/score_files.h"

namespace standings {
namespace {

constexpr const char* kScoresFile = "scores.tmp";
constexpr const char* kHistoryScreenFile = "month.scn";

// A bulletin is written only where its path is configured.
std::unique_ptr<common::SharedFile> OpenBulletin(const FixedText<79>& path) {
  if (path.empty()) return nullptr;
  common::OpenResult opened = common::OpenWithRetry(path.view(), "wt");
  if (!opened) common::FatalFileError(path.c_str());
  return std::move(opened.file);
}

void ShowFileAndWait(const char* path) {
  DoorSendFile(path);
  DoorSetCursor(23, 80);
  DoorClearKeyBuffer();
  DoorGetKey(true);
}

}  // namespace

void ShowScoreBoard() {
  common::OpenResult players = common::OpenWithRetry(kPlayerFileName, "r+b");
  // No file: another node has just closed the month, whose new standings are empty.
  if (!players && players.error != common::OpenError::kNotFound) common::FatalFileError(kPlayerFileName);
  const auto ansiBulletin = OpenBulletin(config::gameSettings.ansiBulletin);
  const auto plainBulletin = OpenBulletin(config::gameSettings.asciiBulletin);

  StandingsTable table;
  if (players) {
    players.file->Seek(static_cast<long>(kPlayerRecordSize));  // past the header
    table = BuildStandings(*players.file, false);
    players.file->Close();
  }

  common::OpenResult scores = common::OpenWithRetry(kScoresFile, "wt");
  if (!scores) common::FatalFileError("SCORES.TMP");
  scores.file->Write(ScoresText(table));
  scores.file->Close();
  if (plainBulletin) {
    plainBulletin->Write(PlainBulletinText(table));
    plainBulletin->Close();
  }
  if (ansiBulletin) {
    ansiBulletin->Write(AnsiBulletinText(table));
    ansiBulletin->Close();
  }

  ShowFileAndWait(kScoresFile);
  common::DeleteSharedFile(kScoresFile);
  ShowFileAndWait(kHistoryScreenFile);
  DoorExit(0, false);
}

}  // namespace standings
