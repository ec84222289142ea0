/*
 * Reads the installed league table and shows it page by page. InstalledLeague reads and closes the
 * file before parsing it, so ShowLeague works from the table in memory alone.
 */
#include "game/league_view.h"

#include <string>

#include "common/replace_whole.h"
#include "common/shared_file.h"
#include "common/show_screen.h"
#include "doorkit/door.h"
#include "standings/league_screens.h"

namespace game {
namespace {

constexpr std::size_t kMostLeagueBytes = 8u << 20;
constexpr std::size_t kMostPlaces = 100000;

}  // namespace

std::optional<standings::LeagueTable> InstalledLeague() {
  const common::OpenResult opened = common::OpenWithRetry(standings::kLeagueStandingsFile, "rb");
  if (!opened) return std::nullopt;
  std::string text;
  char block[8192];
  // The size is tested before each read, so the text can pass 8 MiB by less than one block.
  for (std::size_t got; text.size() < kMostLeagueBytes && (got = opened.file->Read(block, sizeof block)) > 0;)
    text.append(block, got);
  opened.file->Close();
  return standings::ReadLeagueTable(text, kMostPlaces);
}

// A table with no pages shows nothing and waits for no key.
void ShowLeague(const standings::LeagueTable& table, std::string_view callerName) {
  for (int page = 0; page < standings::LeaguePageCount(table); ++page) {
    // The score board's text, with the line ends its file would have.
    const std::string screen = common::WithCrLf(standings::LeagueScreenText(table, page, callerName));
    common::ShowScreen(std::nullopt, screen, std::nullopt);
    DoorSetCursor(23, 80);
    DoorGetKey(true);
  }
}

}  // namespace game
