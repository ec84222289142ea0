#pragma once
// The month's standings: the player file, the monthly reset and the score board.
#include <cstdint>

#include "doorkit/fixed_text.h"

namespace standings {

// One record of CB-USER.DAT; the caller's copy is held in memory for the whole session.
struct PlayerRecord {
  FixedText<39> playerName;    // 40 bytes in the file, zero-terminated
  FixedText<14> lastPlayDate;  // 15 bytes in the file: "%2d-%2d-%2d" of month, day, year
  int32_t totalMoney = 0;
  int16_t gamesLeft = 0;
  int16_t betsLost = 0;
  int16_t betsWon = 0;
};

// The caller's record, from FindOrCreatePlayer to SavePlayer.
extern PlayerRecord currentPlayer;

// Closes the old month when the player file belongs to an earlier one: the winner goes into
// MONTH.DAT, month.scn is rewritten and the player file is deleted.
void CheckMonthlyReset();
// Finds the caller in the player file or adds the caller, tops up the day's games and keeps
// the record in currentPlayer. Ends the session when the caller has no games left.
void FindOrCreatePlayer();
// Writes currentPlayer over the caller's record in the player file.
void SavePlayer();
// Writes scores.tmp and the bulletins, shows the standings and the winners history, and ends
// the session with errorlevel 0.
[[noreturn]] void ShowScoreBoard();

}  // namespace standings
