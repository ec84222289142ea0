/*
 * Turns one league table into four texts and writes each to the path the settings give for it; a
 * path left empty is passed over and counts as success.
 */
#include "league/league_bulletins.h"

#include "common/replace_whole.h"
#include "league/run_support.h"
#include "standings/score_files.h"
#include "standings/league_screens.h"

namespace league {
namespace {

bool Write(const RunContext& run, const std::string& path, const std::string& text, common::LineEnds ends) {
  if (path.empty()) return true;
  // A drive letter counts as absolute too, as in "C:\BBS\TOP.ANS"; other paths are taken from
  // run.folder.
  const bool absolute = path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':');
  return common::ReplaceFileWhole(absolute ? path : Joined(run.folder, path), text, ends);
}

}  // namespace

bool WriteLeagueBulletins(const RunContext& run, const LeagueConfig& config, const standings::LeagueTable& table) {
  bool written = Write(run, config.ansiBulletin, standings::LeagueAnsiBulletinText(table), common::LineEnds::kCrLf);
  // Write comes before `&& written`, so an earlier failure does not keep this bulletin from being
  // written.
  written = Write(run, config.asciiBulletin, standings::LeaguePlainBulletinText(table), common::LineEnds::kCrLf) && written;
  written = Write(run, config.htmlBulletin, standings::LeagueHtmlBulletinText(table, run.now), common::LineEnds::kAsWritten) && written;
  return Write(run, config.jsonBulletin, standings::LeagueJsonBulletinText(table, run.now), common::LineEnds::kAsWritten) && written;
}

}  // namespace league
