// The game's dice over 10,000 rolls typed quickly (four a second, as a caller who bets all and
// guesses at once): how often each face comes, and how often a die equals the one two rolls
// back, which a caller could bet on. Once seeded as the game seeds them (the system's random
// source), once from the clock's whole seconds for comparison.
//   dice_rolls
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "game/dice.h"

namespace {

constexpr int kRolls = 10000;
constexpr std::int64_t kMsPerRoll = 250;

void Report(const char* how) {
  std::array<int, 7> faces{};
  int likeTwoBack = 0;
  std::int16_t before = 0;
  std::int16_t last = game::RollFirstDie();
  for (int i = 0; i < kRolls; ++i) {
    const std::int16_t die = game::RollNextDie(last);
    ++faces[die];
    if (die == before) ++likeTwoBack;
    before = last;
    last = die;
  }
  std::printf("%s:\n  faces 1-6:", how);
  for (int face = 1; face <= 6; ++face) std::printf(" %d", faces[face]);
  std::printf("\n  equal to the die two rolls back: %.1f %% (fair: 20.0 %%)\n", 100.0 * likeTwoBack / kRolls);
}

}  // namespace

int main() {
  Report("seeded from the system's random source");
  std::int64_t ms = 1798761600LL * 1000;
  game::SetDiceSeedSource([&ms] {
    ms += kMsPerRoll / 2;  // a seed or two a roll: the clock moves on a little for each
    return static_cast<std::uint16_t>((ms / 1000) & 0xFFFF);
  });
  Report("seeded from the clock's whole seconds");
  return 0;
}
