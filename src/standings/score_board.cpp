#include <optional>

#include "common/shared_file.h"
#include "config/game_settings.h"
#include "doorkit/door.h"
#include "standings/player_record.h"
#include "standings/score_files.h"
#include "standings/web_bulletins.h"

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

// The web bulletins are written where -HTMLBULLETIN and -JSONBULLETIN name them.
void WriteWebBulletin(const std::string& path, const std::string& text) {
  if (path.empty()) return;
  common::OpenResult opened = common::OpenWithRetry(path, "wb");
  if (!opened) common::FatalFileError(path.c_str());
  opened.file->Write(text);
  opened.file->Close();
}

void WriteWebBulletins(const StandingsTable& table) {
  doorkit::Clock& clock = DoorClock();
  const std::tm now = clock.ToLocal(clock.Now());
  WriteWebBulletin(doorControl.htmlBulletin, HtmlBulletinText(table, now));
  WriteWebBulletin(doorControl.jsonBulletin, JsonBulletinText(table, now));
}

void WaitForKey() {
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

  // Every node writes the score board under the one name. It stays locked from its writing
  // until it has been shown and deleted, so that another node ending at the same moment can
  // neither rewrite it while this one reads it nor lose its own to this delete.
  common::OpenResult scores = common::OpenWithRetry(kScoresFile, "wt");
  if (!scores) common::FatalFileError("SCORES.TMP");
  scores.file->Write(ScoresText(table));
  scores.file->Flush();
  if (plainBulletin) {
    plainBulletin->Write(PlainBulletinText(table));
    plainBulletin->Close();
  }
  if (ansiBulletin) {
    ansiBulletin->Write(AnsiBulletinText(table));
    ansiBulletin->Close();
  }
  WriteWebBulletins(table);

  DoorSendFile(kScoresFile);
  scores.file->Delete();
  scores.file->Close();
  WaitForKey();
  DoorSendFile(kHistoryScreenFile);
  WaitForKey();
  DoorExit(0, false);
}

}  // namespace standings
