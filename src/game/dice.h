#pragma once
// The dice: a 32-bit linear congruential generator, seeded from the clock.
#include <cstdint>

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

// Seeds the session's generator with the low 16 bits of the kit's clock in whole seconds.
void SeedDiceFromClock();

}  // namespace game
