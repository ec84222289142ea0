#pragma once
// The dice: a 32-bit linear congruential generator, seeded before each roll from a source no
// caller can foresee (the system's random source).
#include <cstdint>
#include <functional>

namespace game {

class DiceGenerator {
 public:
  // The state becomes the 16-bit seed.
  void Seed(uint16_t seed) { state_ = seed; }
  // The next number from 0 to 32767: bits 16 to 30 of state * 22695477 + 1 (mod 2^32).
  int Draw() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  // A die from 1 to 6.
  int16_t Roll() { return static_cast<int16_t>(Draw() % 6 + 1); }

 private:
  uint32_t state_ = 0;
};

// The session's generator.
DiceGenerator& Dice();

// Where the seeds come from. Tests set a source of their own; an empty one puts back the
// system's random source.
using DiceSeedSource = std::function<uint16_t()>;
void SetDiceSeedSource(DiceSeedSource source);

// Seeds the session's generator with the next seed of the source. Should the system's random
// source fail, the generator runs on from its state instead (seeded once from the clock), so
// that the dice still never repeat each other, and the sysop is told once.
void SeedDice();

// The opening die of a game: seeded and rolled.
int16_t RollFirstDie();
// The next die, never equal to `previous`: seeded and rolled; should it equal `previous`, seeded
// once more and rolled again and again until it differs.
int16_t RollNextDie(int16_t previous);

}  // namespace game
