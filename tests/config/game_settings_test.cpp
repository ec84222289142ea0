/*
 * Checks how ReadGameKeyword turns a configuration keyword and its value into the global
 * gameSettings. Three tests call it directly with strings; the last one puts a real file through
 * DoorReadConfig, which reaches ReadGameKeyword through the hook in doorControl. Both globals
 * outlive a test, so the settings are put back to their defaults before a run of calls, and a
 * result depends on what was read since then.
 */
#include "config/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "support/scratch_directory.h"

namespace config {
namespace {

struct KeywordCase {
  const char* keyword;
  const char* value;
  int16_t gamesPerDay;
};

// The value as the kit's reader hands it over, already cut from its line.
TEST(ReadGameKeyword, ReadsGamesPerDayAsA16BitNumber) {
  // The result is the low 16 bits of the number: 70000 - 65536 = 4464, and 32768 wraps to -32768.
  // Leading blanks and a sign are taken, reading stops at the first other character, and no digits
  // give 0. A keyword that does not match in full leaves the default of 5.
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
  // Still the default, so a path keyword leaves the games per day alone.
  EXPECT_EQ(gameSettings.gamesPerDay, 5);

  ReadGameKeyword("ANSIBULLETIN", "");  // a keyword alone clears the path
  EXPECT_TRUE(gameSettings.ansiBulletin.empty());
  // A path is cut to 79 characters, so 100 go in and 79 come out.
  ReadGameKeyword("ASCIIBULLETIN", std::string(100, 'p').c_str());
  EXPECT_EQ(gameSettings.asciiBulletin, std::string(79, 'p'));
}

// The configuration file as the door reads it: a GamesPerDay that turns every caller away, or
// reads other than it is written, is warned about with the file, line and keyword; the value
// is read as always.
TEST(ReadGameKeyword, AGamesPerDayReadOtherThanWrittenIsWarnedAbout) {
  struct Case {
    std::string value;
    int16_t read;
    std::string warning;  // after "GamesPerDay in cubeclmb.cfg line 2: "; empty: none
  };
  const std::vector<Case> cases = {
      {"lots", 0, "'lots' is no number; read as 0, so every caller is turned away"},
      {"= 5", 0, "'= 5' is no number; read as 0, so every caller is turned away"},
      {"", 0, "no value; read as 0, so every caller is turned away"},
      {"0", 0, "'0' gives no games, so every caller is turned away"},
      {"-3", -3, "'-3' is negative; read as -3, so every caller is turned away"},
      {"70000", 4464, "'70000' is out of range; read as 4464"},
      {"5 games", 5, "'5 games' has more than a number; read as 5"},
      {"5", 5, ""},
  };
  testing_support::ScratchWorkingDirectory scratch("games-per-day");
  for (const Case& c : cases) {
    doorControl = DoorControl();
    doorControl.configFileName = "cubeclmb.cfg";
    doorControl.configReader = DoorReadConfig;
    doorControl.configKeywordHook = ReadGameKeyword;
    doorControl.programKeywords = kGameKeywords;
    gameSettings = GameSettings{};
    std::ofstream("cubeclmb.cfg", std::ios::binary) << "; Cubeclimber\r\nGamesPerDay " << c.value << "\r\n";
    // Keeps what the reader prints out of the test's output; the capture must be ended in each
    // round before the next one starts.
    testing::internal::CaptureStderr();
    DoorReadConfig();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameSettings.gamesPerDay, c.read) << c.value;
    const std::vector<std::string>& warnings = doorkit::Kit().session.setupWarnings;
    if (c.warning.empty()) {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(warnings.empty()) << c.value << ": " << warnings.front();
    } else {
      EXPECT_EQ(warnings, std::vector<std::string>{"GamesPerDay in cubeclmb.cfg line 2: " + c.warning}) << c.value;
    }
  }
  doorControl = DoorControl();
}

}  // namespace
}  // namespace config
