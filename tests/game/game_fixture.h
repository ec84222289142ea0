#pragma once
// A door session for the game's tests: fresh game state and player record, keys typed one
// millisecond apart (so that each arrives after the key buffer was last cleared, within the
// first second of the clock), and a scratch working directory for the files the end of play
// writes.
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "game/popup_box.h"
#include "standings/standings.h"
#include "support/door_fixture.h"

namespace game_testing {

class GameFixture : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    game::gameState = game::GameState{};
    standings::currentPlayer = standings::PlayerRecord{};
    standings::currentPlayer.playerName = "Test Caller";
    standings::currentPlayer.gamesLeft = 5;
    previousDirectory_ = std::filesystem::current_path();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = (c == '/') ? '_' : c;
    scratch_ = std::filesystem::temp_directory_path() / ("cube-game-" + name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    std::filesystem::current_path(previousDirectory_);
    std::filesystem::remove_all(scratch_);
    DoorFixture::TearDown();
  }

  void TypeKeys(std::string_view keys) {
    for (char key : keys) line->Type(std::string(1, key), 1);
  }

  // How often a box's second line, or a text, came into the caller's view.
  int TimesShown(game::Popup box) const { return Count(game::SpecOf(box).line2); }
  int Count(std::string_view text) const { return TimesCallerWasShown(text); }

 private:
  std::filesystem::path previousDirectory_;
  std::filesystem::path scratch_;
};

}  // namespace game_testing
