#include "game/door_session.h"

#include <optional>
#include <string>

#include "common/colours.h"
#include "common/shared_file.h"
#include "common/show_screen.h"
#include "config/game_settings.h"
#include "doorkit/door.h"
#include "game/board_fields.h"
#include "game/die_faces.h"
#include "game/game_screens.h"
#include "game/league_view.h"
#include "game/play_game.h"
#include "game/popup_box.h"
#include "hooks/hooks.h"
#include "standings/player_record.h"
#include "standings/standings.h"
#include "standings/standings_table.h"

namespace game {
namespace {

// Two spaces, the name, two spaces and the version up to column 40, the maker line from
// column 41, spaces to column 80.
std::string StatusTitle() {
  std::string line = "  Cubeclimber  v1.00";
  line.resize(40, ' ');
  line += kMakerLine;
  line.resize(80, ' ');
  return line;
}

[[noreturn]] void EndWithoutPlay() { DoorExit(0, false); }

// The players in the player file; closed again before the count is shown, so that no other
// node waits on it while this caller takes their time. Nothing when it cannot be opened.
std::optional<int> CountUsers() {
  const common::OpenResult opened = common::OpenWithRetry(standings::kPlayerFileName, "r+b");
  if (!opened) return std::nullopt;
  const long records = opened.file->Size() / static_cast<long>(standings::kPlayerRecordSize);
  opened.file->Close();
  // The header record is no user; an empty, damaged file counts none.
  return records > 0 ? static_cast<int>(records - 1) : 0;
}

void ShowUserCount() {
  const std::optional<int> counted = CountUsers();
  if (!counted) {
    DoorPrintf("File Error - CB-USER.DAT!\r\n");
    DoorGetKey(true);
    EndWithoutPlay();
  }
  const int users = *counted;
  DoorSetCursor(1, 1);
  DoorPrintf("`bright blue`Total Users : %d    Sysop : ", users);
  // The name as text: a back-quote in it is no colour change, a control character no code.
  const std::string sysop = standings::ShownName(doorControl.sysopFullName.view());
  DoorDisplay(sysop.data(), static_cast<int>(sysop.size()), true);
  DoorGetKey(true);
}

}  // namespace

void PrepareDoorControl() {
  doorControl.programName = "Cubeclimber";
  doorControl.chatHook = hooks::SplitChatHook;
  doorControl.beforeShellHook = hooks::ShellSaveHook;
  doorControl.afterShellHook = hooks::ShellRestoreHook;
  doorControl.timeMessageHook = hooks::TimeMessageBox;
  doorControl.configReader = DoorReadConfig;
  doorControl.configKeywordHook = config::ReadGameKeyword;
  doorControl.programKeywords = config::kGameKeywords;
  doorControl.diagnoseHook = config::GameSettingsReport;
}

void SetSessionSwitches() {
  doorControl.chatEndedText = "";
  doorControl.pauseEachPage = false;
  doorControl.statusTitle = StatusTitle();
}

void CheckAnsi() {
  if (doorControl.userAnsi) return;
  DoorClearScreen();
  DoorPrintf("ANSI graphics not detected!  Cubeclimber requires your communications\r\n");
  DoorPrintf("program to support ANSI graphics.\r\n\n");
  DoorPrintf("Does your communications program support ANSI graphics? (Y/N) : ");
  if (DoorGetAnswer("YN") == 'N') {
    DoorLogEvent("Caller turned away: they answered that their terminal takes no ANSI graphics");
    DoorPrintf("\r\n\nDownload a communications program that supports ANSI and try again.\r\n\n");
    DoorPrintf("Press any key to exit...");
    DoorGetKey(true);
    EndWithoutPlay();
  }
  doorControl.userAnsi = true;
}

void ShowTitle() {
  const std::optional<standings::LeagueTable> league = InstalledLeague();
  for (;;) {
    common::ShowScreen(std::nullopt, league ? LeagueTitleScreen() : TitleScreen(), std::nullopt);
    DoorSetColour(common::kBlue, common::kGrey);
    DoorSetCursor(23, 80);
    const char key = DoorGetKey(true);
    if (league && (key == 'l' || key == 'L')) {
      ShowLeague(*league, standings::currentPlayer.playerName.view());
      continue;
    }
    if (key == '~') ShowUserCount();
    return;
  }
}

void ShowBoard() {
  common::ShowScreen(std::nullopt, BoardScreen(), std::nullopt);
  ShowStatistics();
}

void PlayGames() {
  const standings::PlayerRecord& player = standings::currentPlayer;
  while (player.gamesLeft > 0) {
    PlayGame();
    // The next-game box lies over the rectangle that the game's last box saved: the board.
    const char key = PopupBox(Popup::kNextGame);
    if (key == 'q' || key == 'Q') break;
    if (player.gamesLeft > 0) {
      RestoreSavedRectangle();
      ClearDice();
      ShowStatistics();
    } else {
      PopupBox(Popup::kLastGame);
    }
  }
  EndOfPlay();
}

void RunDoorSession(int argc, char** argv) {
  PrepareDoorControl();
  DoorParseCommandLine(argc, argv);
  DoorInit();
  SetSessionSwitches();
  DoorAutodetect(0);
  CheckAnsi();
  standings::CheckMonthlyReset();
  standings::FindOrCreatePlayer();
  ShowTitle();
  ShowBoard();
  PlayGames();
}

}  // namespace game
