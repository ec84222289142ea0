#pragma once
// The month's standings: the player file, the monthly reset and the score board.
#include <cstdint>

#include "doorkit/fixed_text.h"

namespace standings {

// One record of CB-USER.DAT; the caller's copy is held in memory for the whole session.
struct PlayerRecord {
  FixedText<39> playerName;
  FixedText<14> lastPlayDate;
  int32_t totalMoney = 0;
  int16_t gamesLeft = 0;
  int16_t betsLost = 0;
  int16_t betsWon = 0;
};

// The caller's record, from FindOrCreatePlayer to SavePlayer.
extern PlayerRecord currentPlayer;

void CheckMonthlyReset();
void FindOrCreatePlayer();
void SavePlayer();
[[noreturn]] void ShowScoreBoard();

}  // namespace standings
