#pragma once
// A door session for the game's tests: fresh game state and player record, keys typed one
// millisecond apart (so that each arrives after the key buffer was last cleared, within the
// first second of the clock), dice seeded alike before every roll (so that they run 2, 6, 2, 6,
// ... and the right guesses are H, L, H, L, ...), and a scratch working directory for the
// files the end of play writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/dice.h"
#include "game/door_session.h"
#include "game/game_state.h"
#include "game/play_game.h"
#include "game/popup_box.h"
#include "standings/standings.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace game_testing {

class GameFixture : public testing_support::DoorFixture {
 protected:
  static constexpr uint16_t kSeed = 60544;  // the seed of every roll

  void SetUp() override {
    DoorFixture::SetUp();
    game::gameState = game::GameState{};
    standings::currentPlayer = standings::PlayerRecord{};
    standings::currentPlayer.playerName = "Test Caller";
    standings::currentPlayer.gamesLeft = 5;
    scratch_.emplace("game");
    game::SetDiceSeedSource([] { return kSeed; });
  }
  void TearDown() override {
    game::SetDiceSeedSource({});
    scratch_.reset();
    DoorFixture::TearDown();
  }

  void TypeKeys(std::string_view keys) {
    for (char key : keys) line->Type(std::string(1, key), 1);
  }

  // Title, board, both help pages, a bet refused as too much, then a game to the won box;
  // RunSession's result.
  int PlayTitleHelpAndAGame() {
    TypeKeys("xHxx" "500\r ");
    for (int bet = 0; bet < 6; ++bet) TypeKeys("10\rH10\rL");
    TypeKeys("AH" "AL" " ");
    return RunSession([] {
      game::ShowTitle();
      game::ShowBoard();
      game::PlayGame();
    });
  }

  // How often a box's second line, or a text, came into the caller's view.
  int TimesShown(game::Popup box) const { return Count(game::SpecOf(box).line2); }
  int Count(std::string_view text) const { return TimesCallerWasShown(text); }

 private:
  std::optional<testing_support::ScratchWorkingDirectory> scratch_;
};

}  // namespace game_testing
