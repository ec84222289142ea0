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

class DiceSeedTest : public testing_support::DoorFixture {
 protected:
  void TearDown() override {
    game::SetDiceSeedSource({});
    DoorFixture::TearDown();
  }
};

TEST_F(DiceSeedTest, EachSeedComesFromTheSource) {
  uint16_t next = 12345;
  game::SetDiceSeedSource([&next] { return next++; });
  game::SeedDice();
  EXPECT_EQ(game::Dice().Draw(), 15301);  // the first draw of seed 12345
  game::SeedDice();
  game::DiceGenerator dice;
  dice.Seed(12346);
  EXPECT_EQ(game::Dice().Draw(), dice.Draw());
}

TEST_F(DiceSeedTest, NextDieNeverEqualsTheOneBefore) {
  game::SetDiceSeedSource([] { return uint16_t{12345}; });  // draws 15301, 24996, ...: dice 2, 1, ...
  EXPECT_EQ(game::RollNextDie(1), 2);
  EXPECT_EQ(game::RollNextDie(2), 1);  // seeded once more, the second draw
}

// Rolls typed within one second (the fixture's clock stands still), each seeded afresh from the
// system: every face comes about as often, and a die tells nothing of the one two rolls later
// (one in five is alike, as the four other faces beside the one before come as often).
TEST_F(DiceSeedTest, RollsWithinOneSecondAreFairAndUnforeseeable) {
  constexpr int kRolls = 6000;
  std::array<int, 7> faces{};
  int likeTwoBack = 0;
  int16_t before = 0, last = game::RollFirstDie();
  for (int i = 0; i < kRolls; ++i) {
    const int16_t die = game::RollNextDie(last);
    ++faces[die];
    if (die == before) ++likeTwoBack;
    before = last;
    last = die;
  }
  for (int face = 1; face <= 6; ++face) {
    EXPECT_GT(faces[face], kRolls / 6 * 8 / 10) << "face " << face;
    EXPECT_LT(faces[face], kRolls / 6 * 12 / 10) << "face " << face;
  }
  EXPECT_GT(likeTwoBack, kRolls / 5 * 8 / 10);
  EXPECT_LT(likeTwoBack, kRolls / 5 * 12 / 10);
}

}  // namespace
