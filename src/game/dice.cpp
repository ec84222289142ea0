#include "game/dice.h"

#include "doorkit/door.h"

namespace game {

DiceGenerator& Dice() {
  static DiceGenerator generator;
  return generator;
}

void SeedDiceFromClock() { Dice().Seed(static_cast<uint16_t>(DoorClock().Now() & 0xFFFF)); }

}  // namespace game
