#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/play_game.h"
#include "game/popup_box.h"
#include "game_fixture.h"
#include "standings/standings.h"

namespace {

using game::Popup;

// Every roll is seeded alike: the dice run 2, 6, 2, 6, ... from the fixture's seed, so the
// right guesses are H, L, H, L, ...
class PlayGameTest : public game_testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    standings::currentPlayer.gamesLeft = 3;
    standings::currentPlayer.totalMoney = 1000;
  }
};

TEST_F(PlayGameTest, AllInOnEveryBetWinsTheBonus) {
  for (int bet = 0; bet < 7; ++bet) TypeKeys("AHAL");
  TypeKeys("  ");  // the bonus box, then the won box
  EXPECT_EQ(RunSession([] { game::PlayGame(); }), -1);
  const auto& player = standings::currentPlayer;
  EXPECT_EQ(player.totalMoney, 1000 + 2138400);
  EXPECT_EQ(player.gamesLeft, 2);
  EXPECT_EQ(player.betsWon, 14);
  EXPECT_EQ(player.betsLost, 0);
  EXPECT_EQ(game::gameState.betMoney, 100);
  EXPECT_EQ(TimesShown(Popup::kBonus), 1);
  EXPECT_EQ(Count(game::WonText(2138400).text), 1);
}

TEST_F(PlayGameTest, WinningWithoutBettingAllGivesNoBonus) {
  for (int bet = 0; bet < 6; ++bet) TypeKeys("1\rH1\rL");
  TypeKeys("28\rH" "70\rL" " ");  // the least that the 13th and 14th bets allow
  EXPECT_EQ(RunSession([] { game::PlayGame(); }), -1);
  EXPECT_EQ(standings::currentPlayer.totalMoney, 1000 + 210);
  EXPECT_EQ(TimesShown(Popup::kBonus), 0);
  EXPECT_EQ(Count(game::WonText(210).text), 1);
}

TEST_F(PlayGameTest, LosingEverythingEndsTheGameBroke) {
  TypeKeys("AL ");
  EXPECT_EQ(RunSession([] { game::PlayGame(); }), -1);
  const auto& player = standings::currentPlayer;
  EXPECT_EQ(player.totalMoney, 1000);
  EXPECT_EQ(player.gamesLeft, 2);
  EXPECT_EQ(player.betsLost, 1);
  EXPECT_EQ(TimesShown(Popup::kBroke), 1);
  EXPECT_EQ(Count("You have won"), 0);
}

TEST_F(PlayGameTest, QuitAtABetKeepsTheGameUncounted) {
  TypeKeys("1\rH" "qy" "  ");  // then a key for the score board and one for the history
  EXPECT_EQ(RunSession([] { game::PlayGame(); }), 0);
  const auto& player = standings::currentPlayer;
  EXPECT_EQ(player.totalMoney, 1000);
  EXPECT_EQ(player.gamesLeft, 3);
  EXPECT_EQ(player.betsWon, 1);
}

}  // namespace
