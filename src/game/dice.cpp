/*
 * Keeps the session's one generator and reseeds it before a die is rolled, from the source that
 * was set or else from the system.
 */
#include "game/dice.h"

#include <array>
#include <utility>

#include "doorkit/door.h"
#include "doorkit/door_system.h"

namespace game {
namespace {

DiceSeedSource& SeedSource() {
  static DiceSeedSource source;
  return source;
}

void SeedFromSystem() {
  static bool failed = false;
  std::array<unsigned char, 2> bytes{};
  if (!failed && DoorSystemRandomBytes(bytes)) {
    // Bytes 0x12 and 0x34 give the seed 0x1234.
    Dice().Seed(static_cast<uint16_t>(bytes[0] << 8 | bytes[1]));
    return;
  }
  // After a failure no further seed is set: the clock could give the same value for two rolls and
  // so repeat a die.
  if (failed) return;
  failed = true;
  Dice().Seed(static_cast<uint16_t>(DoorClock().Now() & 0xFFFF));
  DoorReportToSysop("The system's random source gives no numbers: the dice run on from one seed of the clock");
}

}  // namespace

DiceGenerator& Dice() {
  static DiceGenerator generator;
  return generator;
}

void SetDiceSeedSource(DiceSeedSource source) { SeedSource() = std::move(source); }

void SeedDice() {
  if (SeedSource()) {
    Dice().Seed(SeedSource()());
    return;
  }
  SeedFromSystem();
}

int16_t RollFirstDie() {
  SeedDice();
  return Dice().Roll();
}

int16_t RollNextDie(int16_t previous) {
  int16_t die = RollFirstDie();
  if (die != previous) return die;
  SeedDice();
  do die = Dice().Roll();
  while (die == previous);
  return die;
}

}  // namespace game
