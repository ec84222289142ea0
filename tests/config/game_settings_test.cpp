#include "config/game_settings.h"

#include <gtest/gtest.h>

namespace config {
namespace {

struct KeywordCase {
  const char* keyword;
  const char* value;
  int16_t gamesPerDay;
};

// The value as the kit's reader hands it over, already cut from its line.
TEST(ReadGameKeyword, ReadsGamesPerDayAsA16BitNumber) {
  const KeywordCase cases[] = {
      {"GAMESPERDAY", "7", 7},    {"gamesperday", "7", 7},    {"GamesPerDay", "7", 7},
      {"GAMESPERDAY", "", 0},     {"GAMESPERDAY", "abc", 0},  {"GAMESPERDAY", "-3", -3},
      {"GAMESPERDAY", "99", 99},  {"GAMESPERDAY", "70000", 4464}, {"GAMESPERDAY", " \t+12x", 12},
      {"GAMESPERDAY", "32768", -32768}, {"GAMESPERDAY", "123456789012345678901", 0x6C35},
      {"GAMESPERDAYS", "9", 5},   {"NODE", "9", 5},
  };
  for (const KeywordCase& c : cases) {
    gameSettings = GameSettings{};
    ReadGameKeyword(c.keyword, c.value);
    EXPECT_EQ(gameSettings.gamesPerDay, c.gamesPerDay) << c.keyword << " " << c.value;
  }
}

TEST(ReadGameKeyword, TheLaterLineWins) {
  gameSettings = GameSettings{};
  ReadGameKeyword("GAMESPERDAY", "7");
  ReadGameKeyword("GAMESPERDAY", "9");
  EXPECT_EQ(gameSettings.gamesPerDay, 9);
}

TEST(ReadGameKeyword, TakesTheBulletinPathsWhole) {
  gameSettings = GameSettings{};
  ReadGameKeyword("ANSIBULLETIN", "C:\\BBS\\Bull Etins\\CUBE.ANS");
  ReadGameKeyword("asciibulletin", "/srv/bbs/cube.asc");
  EXPECT_EQ(gameSettings.ansiBulletin, "C:\\BBS\\Bull Etins\\CUBE.ANS");
  EXPECT_EQ(gameSettings.asciiBulletin, "/srv/bbs/cube.asc");
  EXPECT_EQ(gameSettings.gamesPerDay, 5);

  ReadGameKeyword("ANSIBULLETIN", "");  // a keyword alone clears the path
  EXPECT_TRUE(gameSettings.ansiBulletin.empty());
  ReadGameKeyword("ASCIIBULLETIN", std::string(100, 'p').c_str());
  EXPECT_EQ(gameSettings.asciiBulletin, std::string(79, 'p'));
}

}  // namespace
}  // namespace config
