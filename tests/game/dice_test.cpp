#include <gtest/gtest.h>

#include <array>

#include "game/dice.h"
#include "support/door_fixture.h"

namespace {

struct SeedCase {
  uint16_t seed;
  std::array<int, 5> draws;
};

TEST(DiceTest, FirstDrawsOfSeveralSeeds) {
  const SeedCase cases[] = {
      {0, {0, 346, 130, 10982, 1090}},
      {1, {346, 130, 10982, 1090, 11656}},
      {12345, {15301, 24996, 10921, 23577, 19316}},
      {65535, {19674, 22826, 13739, 4027, 10529}},
  };
  for (const SeedCase& c : cases) {
    game::DiceGenerator dice;
    dice.Seed(c.seed);
    for (int expected : c.draws) EXPECT_EQ(dice.Draw(), expected) << "seed " << c.seed;
  }
}

TEST(DiceTest, DieIsTheDrawModuloSixPlusOne) {
  game::DiceGenerator dice;
  dice.Seed(12345);
  for (int expected : {2, 1, 2, 4, 3}) EXPECT_EQ(dice.Roll(), expected);
}

class DiceClockTest : public testing_support::DoorFixture {};

// The fixture's clock starts at 1798761600 seconds, whose low 16 bits are 60544.
TEST_F(DiceClockTest, SeedIsTheLowSixteenBitsOfTheClock) {
  game::SeedDiceFromClock();
  EXPECT_EQ(game::Dice().Draw(), 27967);
  clock->Advance(65536 * 1000LL);
  game::SeedDiceFromClock();
  EXPECT_EQ(game::Dice().Draw(), 27967);
}

}  // namespace
