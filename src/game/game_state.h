#pragma once
// The working values of the games of one session, and the one screen buffer that the game's
// pop-up boxes and help screens share.
#include <array>
#include <cstdint>

#include "doorkit/door.h"

namespace game {

struct GameState {
  int32_t betMoney = 100;    // money of the game in progress
  int32_t currentBet = 0;    // the bet most recently entered; lives on from game to game
  int32_t lastBet = 0;       // currentBet as it was when the bet entry started
  int16_t currentDie = 0;    // the die most recently rolled, 1 to 6
  int16_t previousDie = 0;   // the die before it
  int16_t dieSlot = 0;       // board slot of the die bet on: 2 for the first bet to 15
  bool betRejected = false;  // the entry ended without an amount (help, quit declined)
  char guess = 0;            // 'H' or 'L'
  std::array<char, 10> betText{};  // at most 7 digits and the key that ended the entry
};

constexpr int32_t kStartingBetMoney = 100;

extern GameState gameState;

// Holds the whole screen while the help screens show, or the rectangle under a pop-up box.
extern std::array<unsigned char, kDoorScreenBufferSize> screenBuffer;

}  // namespace game
