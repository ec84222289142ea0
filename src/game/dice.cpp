#include "game/dice.h"

#include "doorkit/kit_internal.h"

namespace game {

DiceGenerator& Dice() {
  static DiceGenerator generator;
  return generator;
}

void SeedDiceFromClock() { Dice().Seed(static_cast<uint16_t>(doorkit::KitClock().Now() & 0xFFFF)); }

}  // namespace game
