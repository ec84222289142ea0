/*
 * Plays one game from the opening die to the settlement, working on the shared gameState and the
 * current player's record. Each bet runs in a fixed order: amount, guess, roll, drawing,
 * SettleBet. SettleGame then moves the money left into the player's total and uses up one game,
 * also when the player went broke.
 */
#include "game/play_game.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "doorkit/door.h"
#include "game/bet_entry.h"
#include "game/board_fields.h"
#include "game/dice.h"
#include "game/die_faces.h"
#include "game/game_state.h"
#include "game/popup_box.h"
#include "game/prompt_area.h"
#include "standings/standings.h"

namespace game {
namespace {

constexpr int kFirstBetSlot = 2;
constexpr int32_t kMaximumWin = 1638400;  // 100 doubled by each of the 14 bets
constexpr int32_t kBonus = 500000;

// Counts and money stop at the largest value their fields hold rather than turning negative.
void AddOne(int16_t& count) {
  if (count < std::numeric_limits<int16_t>::max()) ++count;
}

// The sum is formed in 64 bits because it may not fit in 32: 2147483000 + 1000 is stored as
// 2147483647.
void AddMoney(int32_t& total, int32_t amount) {
  const int64_t sum = int64_t{total} + amount;
  total = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

void SettleBet() {
  GameState& g = gameState;
  standings::PlayerRecord& player = standings::currentPlayer;
  // Equal dice satisfy neither comparison and would lose the bet.
  const bool right = (g.guess == 'L' && g.currentDie < g.previousDie) || (g.guess == 'H' && g.currentDie > g.previousDie);
  if (right) {
    g.betMoney += g.currentBet;
    AddOne(player.betsWon);
  } else {
    g.betMoney -= g.currentBet;
    AddOne(player.betsLost);
  }
  ShowBetMoney();
  ShowBetsWon();
  ShowBetsLost();
}

void SettleGame() {
  GameState& g = gameState;
  standings::PlayerRecord& player = standings::currentPlayer;
  // Only doubling the money at all 14 bets gets here; one smaller bet ends below it.
  if (g.betMoney == kMaximumWin) {
    PopupBox(Popup::kBonus);
    // Added before the won box, which therefore shows 2138400.
    g.betMoney += kBonus;
  }
  if (g.betMoney > 0) PopupBox(Popup::kWon, WonText(g.betMoney).text);
  AddMoney(player.totalMoney, g.betMoney);
  g.betMoney = kStartingBetMoney;
  ShowBetMoney();
  ShowTotalMoney();
  --player.gamesLeft;
  ShowGamesLeft();
}

}  // namespace

void PlayGame() {
  GameState& g = gameState;
  g.betMoney = kStartingBetMoney;
  g.currentDie = RollFirstDie();
  DrawDie(1);
  ShowBetMoney();
  for (g.dieSlot = kFirstBetSlot; g.dieSlot <= kDieSlots; ++g.dieSlot) {
    EnterBet();
    ShowPrompt(kGuessPrompt);
    g.guess = DoorGetAnswer("HL");
    // Must be kept before the roll overwrites currentDie, since SettleBet compares the two.
    g.previousDie = g.currentDie;
    g.currentDie = RollNextDie(g.previousDie);
    DrawDie(g.dieSlot);
    SettleBet();
    if (g.betMoney == 0) {
      PopupBox(Popup::kBroke);
      break;
    }
  }
  SettleGame();
}

void EndOfPlay() {
  // Saving comes first because ShowScoreBoard does not return.
  standings::SavePlayer();
  standings::ShowScoreBoard();
}

}  // namespace game
