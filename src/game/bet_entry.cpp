/*
 * Reads the player's bet key by key into betText and turns it into currentBet. EnterBet repeats
 * ReadBetEntry until an entry ends without betRejected and BetPasses accepts the amount.
 * ReadBetEntry clears that flag at the start of each entry; help, a declined quit or a broken rule
 * can set it.
 */
#include "game/bet_entry.h"

#include <cstdlib>
#include <optional>

#include "common/colours.h"
#include "common/show_screen.h"
#include "doorkit/door.h"
#include "game/bet_checks.h"
#include "game/board_fields.h"
#include "game/game_screens.h"
#include "game/game_state.h"
#include "game/play_game.h"
#include "game/popup_box.h"
#include "game/prompt_area.h"

namespace game {
namespace {

constexpr std::size_t kMaxDigits = 7;

// Backspace is offered only when there is a digit to remove, so the count cannot fall below 0. The
// letters work only as the first key.
const char* KeysAfter(std::size_t digits) {
  if (digits == 0) return "0123456789AQH\r\n";
  if (digits < kMaxDigits) return "0123456789\b\r\n";
  return "\b\r\n";
}

void PrintBet(long amount) {
  DoorSetCursor(kBetFieldRow, kBetFieldColumn);
  DoorPrintf("%ld", amount);
}

void ShowHelp() {
  DoorSaveScreen(screenBuffer.data());
  common::ShowScreen(std::nullopt, FirstHelpScreen(), std::nullopt);
  DoorGetKey(true);
  common::ShowScreen(std::nullopt, SecondHelpScreen(), std::nullopt);
  DoorGetKey(true);
  DoorRestoreScreen(screenBuffer.data());
}

}  // namespace

void ReadBetEntry() {
  GameState& g = gameState;
  g.betRejected = false;
  DoorClearKeyBuffer();
  ShowPrompt(kBetPrompt);
  g.betText.fill('\0');
  g.lastBet = g.currentBet;
  DoorSetColour(common::kDarkGrey, common::kGrey);
  DoorSetCursor(kBetFieldRow, kBetFieldColumn);

  std::size_t digits = 0;
  for (;;) {
    const char key = DoorGetAnswer(KeysAfter(digits));
    if (key == '\n') continue;  // a line feed neither ends the entry nor is a digit
    if (key == '\r') {
      g.betText[digits] = key;
      if (digits == 0) {
        // The field may still show a longer previous entry, such as one with leading zeros.
        g.currentBet = g.lastBet;
        BlankBetField();
        PrintBet(g.currentBet);
      } else {
        // Parsing stops at the carriage return just stored: 2, 5, 0 and Enter give 250. Seven
        // digits make 9,999,999 at most, well within int32_t.
        g.currentBet = static_cast<int32_t>(std::strtol(g.betText.data(), nullptr, 10));
      }
      return;
    }
    BlankBetField();
    if (key == '\b') {
      g.betText[--digits] = '\0';
      DoorPrintf("\b \b");
    } else {
      // A letter is stored for display but not counted as a digit; an 'A' appears and is then
      // overprinted by the amount.
      g.betText[digits] = key;
      if (key >= '0' && key <= '9') ++digits;
    }
    DoorSetCursor(kBetFieldRow, kBetFieldColumn);
    DoorPrintf("%s", g.betText.data());
    if (key == 'A') {
      g.currentBet = g.betMoney;
      PrintBet(g.currentBet);
      return;
    }
    if (key == 'H' || key == 'Q') {
      g.betRejected = true;
      if (key == 'H')
        ShowHelp();
      else if (PopupBox(Popup::kQuit) == 'Y')
        EndOfPlay();
      BlankBetField();
      return;
    }
  }
}

void EnterBet() {
  for (;;) {
    ReadBetEntry();
    if (!gameState.betRejected && BetPasses()) return;
  }
}

}  // namespace game
