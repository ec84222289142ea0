#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/replace_whole.h"
#include "common/shared_file.h"
#include "common/write_target.h"
#include "config/game_settings.h"
#include "doorkit/door.h"
#include "standings/open_or_make.h"
#include "standings/player_record.h"
#include "standings/score_files.h"
#include "standings/web_bulletins.h"
#include "standings/winners_history.h"

namespace standings {
namespace {

constexpr const char* kScoresFile = "scores.tmp";

// The month's standings; the player file is closed again before anything else happens.
StandingsTable ReadStandings() {
  common::OpenResult players = common::OpenWithRetry(kPlayerFileName, "r+b");
  if (!players) {
    // No file: another node has just closed the month, whose new standings are empty.
    if (players.error == common::OpenError::kNotFound) return {};
    common::FatalFileError(kPlayerFileName);
  }
  players.file->Seek(static_cast<long>(kPlayerRecordSize));  // past the header
  StandingsTable table = BuildStandings(*players.file, false);
  players.file->Close();
  return table;
}

// The bulletins, each named by a setting: ANSIBulletin and ASCIIBulletin in the configuration
// file, -HTMLBULLETIN and -JSONBULLETIN on the command line.
enum BulletinSlot { kAnsi, kAscii, kHtml, kJson, kBulletinSlots };
constexpr const char* kBulletinSettings[kBulletinSlots] = {"ANSIBulletin", "ASCIIBulletin", "-HTMLBULLETIN",
                                                           "-JSONBULLETIN"};

std::array<std::string_view, kBulletinSlots> BulletinPaths() {
  return {config::gameSettings.ansiBulletin.view(), config::gameSettings.asciiBulletin.view(),
          doorControl.htmlBulletin, doorControl.jsonBulletin};
}

// A bulletin is written only where its path is configured, and replaced whole, so that the BBS
// (or a web server) never shows a caller one half-written. A path naming no regular file, or
// one of the door's own files (another bulletin among them), is refused with a line for the
// sysop and that bulletin is not written.
void WriteBulletin(BulletinSlot slot, const std::string& text, common::LineEnds ends) {
  const auto paths = BulletinPaths();
  const std::string_view path = paths[slot];
  if (path.empty()) return;
  std::vector<std::string_view> own = {kPlayerFileName, kHistoryFile, kHistoryScreenFile, kScoresFile,
                                       doorControl.configFileName.view(), DoorLogFileName()};
  for (int other = 0; other < kBulletinSlots; ++other)
    if (other != slot) own.push_back(paths[static_cast<std::size_t>(other)]);
  if (const std::string why = common::WhyNotWriteTarget(path, own); !why.empty()) {
    const std::string line = std::string(kBulletinSettings[slot]) + " " + std::string(path) + " is not written: " + why;
    DoorReportToSysop(line.c_str());
    return;
  }
  if (!common::ReplaceFileWhole(path, text, ends)) common::FatalFileError(std::string(path).c_str());
}

// Every node writes the score board under the one name. This node's board stays locked from
// its writing until it has been shown and deleted, so that another node ending at the same
// moment can neither replace it while this one shows it nor lose its own to this delete.
void ShowScores(const StandingsTable& table) {
  const auto scores = OpenOrMake(kScoresFile, {});
  if (!scores || !scores->ReplaceWhole(common::WithCrLf(ScoresText(table)))) {
    if (scores) scores->Close();
    common::FatalFileError("SCORES.TMP");
  }
  DoorSendFile(kScoresFile);
  scores->Delete();
  scores->Close();
}

// The web bulletins, where -HTMLBULLETIN and -JSONBULLETIN name them: UTF-8 with the web's
// line ends.
void WriteWebBulletins(const StandingsTable& table) {
  doorkit::Clock& clock = DoorClock();
  const std::tm now = clock.ToLocal(clock.Now());
  WriteBulletin(kHtml, HtmlBulletinText(table, now), common::LineEnds::kAsWritten);
  WriteBulletin(kJson, JsonBulletinText(table, now), common::LineEnds::kAsWritten);
}

void WaitForKey() {
  DoorSetCursor(23, 80);
  DoorClearKeyBuffer();
  DoorGetKey(true);
}

}  // namespace

void ShowScoreBoard() {
  const StandingsTable table = ReadStandings();
  WriteBulletin(kAnsi, AnsiBulletinText(table), common::LineEnds::kCrLf);
  WriteBulletin(kAscii, PlainBulletinText(table), common::LineEnds::kCrLf);
  WriteWebBulletins(table);
  ShowScores(table);
  WaitForKey();
  DoorSendFile(kHistoryScreenFile);
  WaitForKey();
  DoorExit(0, false);
}

}  // namespace standings
