#pragma once
// A door session for the standings' tests: a scratch working directory, the game's settings
// at their defaults, the clock moved to a chosen date, and files built and read byte by byte.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "config/game_settings.h"
#include "standings/standings.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace standings_testing {

// A player file record built by hand, field by field: name (40), date (15), money (4), games
// left, bets lost, bets won (2 each), integers lowest byte first.
inline std::string Record(std::string_view name, std::string_view date, uint32_t money = 0, uint16_t gamesLeft = 0,
                          uint16_t betsLost = 0, uint16_t betsWon = 0) {
  std::string bytes(name);
  bytes.resize(40, '\0');
  bytes += date;
  bytes.resize(55, '\0');
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(money >> (8 * i)));
  for (const uint16_t value : {gamesLeft, betsLost, betsWon})
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

inline std::optional<std::string> ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

#ifdef CUBE_STANDINGS_FIXTURES
// A fixture file of tests/standings/fixtures.
inline std::string Fixture(const std::string& name) {
  return ReadFile(std::string(CUBE_STANDINGS_FIXTURES) + "/" + name).value_or("");
}
#endif

class StandingsFixture : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    config::gameSettings = config::GameSettings{};
    standings::currentPlayer = standings::PlayerRecord{};
    scratch_.emplace("standings");
  }
  void TearDown() override {
    scratch_.reset();
    DoorFixture::TearDown();
  }

  // Moves the kit's clock forward to noon of a date (the clock starts on 1 January 2027).
  void SetDate(int year, int month, int day) {
    const int64_t target = testing_support::CalendarTime(year, month, day, 12);
    clock->Advance((target - clock->Now()) * 1000);
  }

  static void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::optional<std::string> ReadFile(const std::string& name) { return standings_testing::ReadFile(name); }

  // Runs FindOrCreatePlayer as the caller `name` would; returns the errorlevel if it ended the
  // session, or -1.
  int Arrive(std::string_view name) {
    doorControl.callerName = name;
    return RunSession([] { standings::FindOrCreatePlayer(); });
  }

  std::optional<testing_support::ScratchWorkingDirectory> scratch_;
};

}  // namespace standings_testing
