/*
 * Prints the board's changing numbers and blanks its bet field and dice. Values are read from the
 * game state and the current player's record at each call, so a caller updates those first and
 * then calls the matching function. At sets colour and position before a field is printed.
 */
#include "game/board_fields.h"

#include "common/colours.h"
#include "doorkit/cp437.h"
#include "doorkit/door.h"
#include "game/game_state.h"
#include "standings/standings.h"

namespace game {
namespace {

void At(int row, int column, int foreground) {
  DoorSetColour(foreground, common::kGrey);
  DoorSetCursor(row, column);
}

const standings::PlayerRecord& Player() { return standings::currentPlayer; }

}  // namespace

// The width pads with spaces to wipe a longer old value: 50 over 1000 prints two digits and six
// spaces. It does not cut a value wider than the field.
void ShowBetMoney() {
  At(19, 40, common::kRed);
  DoorPrintf("%-8ld", static_cast<long>(gameState.betMoney));
}

void ShowBetsWon() {
  At(19, 68, common::kRed);
  DoorPrintf("%-4d", Player().betsWon);
}

void ShowBetsLost() {
  At(20, 68, common::kBlue);
  DoorPrintf("%-4d", Player().betsLost);
}

void ShowGamesLeft() {
  At(21, 68, common::kBlue);
  DoorPrintf("%-8d", Player().gamesLeft);
}

void ShowTotalMoney() {
  At(22, 68, common::kBlue);
  DoorPrintf("%-10ld", static_cast<long>(Player().totalMoney));
}

void ShowStatistics() {
  ShowGamesLeft();
  ShowTotalMoney();
  ShowBetsWon();
  ShowBetsLost();
}

void BlankBetField() {
  At(kBetFieldRow, kBetFieldColumn, common::kDarkGrey);
  DoorRepeat(' ', kBetFieldWidth);
  DoorSetCursor(kBetFieldRow, kBetFieldColumn);
}

void ClearDice() {
  static constexpr auto kTopRow = cp437::Text(
      "`bright grey on grey`        │ `black on grey`│ `bright grey on grey`│ `black on grey`│         "
      "`bright grey on grey`│ `black on grey`│ `bright grey on grey`│ `black on grey`│        ");
  static constexpr auto kLowerRows = cp437::Text(
      "`bright grey on grey`        │  `black on grey`│         `bright grey on grey`│  `black on grey`│"
      "         `bright grey on grey`│  `black on grey`│         `bright grey on grey`│  "
      "`black on grey`│         `bright grey on grey`│  `black on grey`│        ");
  for (int row : {3, 4, 5}) {
    DoorSetCursor(row, 37);
    DoorPrintf("%s", kTopRow.c_str());
  }
  // These are the three face rows below the tops 9 and 14 in kDieSlotPositions, so a moved slot
  // needs a change here too.
  for (int row : {9, 10, 11, 14, 15, 16}) {
    DoorSetCursor(row, 4);
    DoorPrintf("%s", kLowerRows.c_str());
  }
}

}  // namespace game
