/*
 * Takes a caller through the steps around a game (start-up switches, ANSI question, title, games
 * loop, refusals) and checks what reached the line, the player record and the log. Keys are typed
 * ahead, then RunSession runs one step: -1 means the step returned, any other value is the
 * errorlevel the session ended with. Each test works in the fixture's scratch directory, so
 * CB-USER.DAT and DOOR.LOG exist only if the test makes them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/game_settings.h"
#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "game/door_session.h"
#include "game/popup_box.h"
#include "game_fixture.h"
#include "standings/standings.h"

namespace {

using game::Popup;

class DoorSessionTest : public game_testing::GameFixture {
 protected:
  // The caller's record as the start-up leaves it, with `games` left.
  void LoadPlayer(int16_t games) {
    doorControl.callerName = "Test Caller";
    standings::FindOrCreatePlayer();
    // Set after the lookup, so that what the lookup puts in the record cannot replace the count
    // the test asks for.
    standings::currentPlayer.gamesLeft = games;
  }
};

TEST_F(DoorSessionTest, StartUpFillsTheSessionSwitches) {
  game::PrepareDoorControl();
  game::SetSessionSwitches();
  EXPECT_EQ(doorControl.programName, "Cubeclimber");
  EXPECT_NE(doorControl.chatHook, nullptr);
  EXPECT_NE(doorControl.beforeShellHook, nullptr);
  EXPECT_NE(doorControl.afterShellHook, nullptr);
  EXPECT_NE(doorControl.timeMessageHook, nullptr);
  EXPECT_EQ(doorControl.configReader, &DoorReadConfig);
  EXPECT_NE(doorControl.configKeywordHook, nullptr);
  EXPECT_TRUE(doorControl.chatEndedText.empty());
  EXPECT_FALSE(doorControl.pauseEachPage);
  const std::string title(doorControl.statusTitle.view());
  ASSERT_EQ(title.size(), 80u);
  // The left half of the 80-column title: 20 characters of name and version, padded to 40. The
  // right half must start at once, at index 40.
  EXPECT_EQ(title.substr(0, 40), "  Cubeclimber  v1.00                    ");
  EXPECT_NE(title[40], ' ');
}

struct AnsiCase {
  const char* keys;
  int errorlevel;  // -1: the session goes on
};

TEST_F(DoorSessionTest, AnsiQuestionTakesYOrNOnly) {
  // Both cases of each letter count, and a wrong key is passed over without the question being
  // sent again: "xY" still shows it once.
  for (const AnsiCase& c : {AnsiCase{"y", -1}, AnsiCase{"xY", -1}, AnsiCase{"n ", 0}, AnsiCase{"?N ", 0}}) {
    // A yes in the case before has switched this on, and with it on the question would not be
    // asked.
    doorControl.userAnsi = false;
    line->ClearSent();
    TypeKeys(c.keys);
    EXPECT_EQ(RunSession(game::CheckAnsi), c.errorlevel) << c.keys;
    EXPECT_EQ(Count("Does your communications program support ANSI graphics? (Y/N) : "), 1);
    EXPECT_EQ(Count("Download a communications program that supports ANSI and try again."), c.errorlevel == 0 ? 1 : 0);
    EXPECT_EQ(doorControl.userAnsi, c.errorlevel == -1) << c.keys;
  }
}

TEST_F(DoorSessionTest, AnsiTerminalIsNotAsked) {
  EXPECT_EQ(RunSession(game::CheckAnsi), -1);
  EXPECT_TRUE(line->sent().empty());
}

TEST_F(DoorSessionTest, UserCountWithoutAPlayerFileEndsTheSession) {
  // The scratch directory has no player file, so "~" runs into the error; the blank is a key for
  // the error text's wait.
  TypeKeys("~ ");
  EXPECT_EQ(RunSession(game::ShowTitle), 0);
  EXPECT_EQ(Count("File Error - CB-USER.DAT!\r\n"), 1);
}

TEST_F(DoorSessionTest, TildeShowsTheUserCount) {
  struct CountCase {
    std::size_t fileSize;
    const char* shown;
  };
  // Records of 65 bytes, the first the file's header; a part record at the end is no user.
  for (const CountCase& c : {CountCase{65, "Total Users : 0    Sysop : Sysop"},
                             CountCase{3 * 65 + 10, "Total Users : 2    Sysop : Sysop"}}) {
    // 3 * 65 + 10 is 205 bytes: three whole records, less the header, make 2 users. Opening the
    // stream truncates the file, so the second case does not add to the first.
    std::ofstream("CB-USER.DAT", std::ios::binary) << std::string(c.fileSize, '\0');
    line->ClearSent();
    TypeKeys("~x");
    EXPECT_EQ(RunSession(game::ShowTitle), -1);
    EXPECT_EQ(Count(c.shown), 1) << c.fileSize;
  }
}

// The sysop's name is text there: no colour change from a back-quote, no code from an escape.
TEST_F(DoorSessionTest, TheUserCountShowsTheSysopsNameAsText) {
  doorControl.sysopFullName = "Jo `red` \x1b[2J";
  std::ofstream("CB-USER.DAT", std::ios::binary) << std::string(65, '\0');
  TypeKeys("~x");
  EXPECT_EQ(RunSession(game::ShowTitle), -1);
  // The escape byte arrives as "?", which leaves "[2J" as harmless letters, and the back-quotes
  // are shown as typed.
  EXPECT_EQ(Count("Total Users : 0    Sysop : Jo `red` ?[2J"), 1);
}

TEST_F(DoorSessionTest, AnyOtherKeyLeavesTheTitle) {
  TypeKeys("x");
  EXPECT_EQ(RunSession(game::ShowTitle), -1);
  EXPECT_EQ(Count("Total Users"), 0);
}

// Two games lost at the first bet; the score board at the end may wait for keys of its own.
TEST_F(DoorSessionTest, GamesLoopEndsWithTheLastGameBox) {
  // The second die is higher, so A (all the money) and L lose at once. The blank after L closes
  // the broke box and the next one the next-game box; after the second game one more closes the
  // last-game box.
  TypeKeys("AL " " " "AL " " " " " "    ");
  EXPECT_EQ(RunSession([this] {
              LoadPlayer(2);
              game::PlayGames();
            }),
            0);
  EXPECT_EQ(standings::currentPlayer.gamesLeft, 0);
  EXPECT_EQ(TimesShown(Popup::kBroke), 2);
  EXPECT_EQ(TimesShown(Popup::kNextGame), 2);
  EXPECT_EQ(TimesShown(Popup::kLastGame), 1);
}

TEST_F(DoorSessionTest, QBetweenGamesEndsThePlay) {
  TypeKeys("AL " "q" "    ");
  EXPECT_EQ(RunSession([this] {
              LoadPlayer(3);
              game::PlayGames();
            }),
            0);
  // The game lost before the Q is counted, 3 to 2; with games left the last-game box stays away.
  EXPECT_EQ(standings::currentPlayer.gamesLeft, 2);
  EXPECT_EQ(TimesShown(Popup::kNextGame), 1);
  EXPECT_EQ(TimesShown(Popup::kLastGame), 0);
}

// A caller sent back without a game: the log says why.
TEST_F(DoorSessionTest, ACallerTurnedAwayLeavesTheReasonInTheLog) {
  struct Case {
    int16_t gamesPerDay;
    bool declinesAnsi;
    std::string reason;
  };
  const Case cases[] = {
      {5, false, "Caller turned away: no games left today (GamesPerDay 5)"},
      {0, false, "Caller turned away: GamesPerDay is 0, so no caller gets a game"},
      {5, true, "Caller turned away: they answered that their terminal takes no ANSI graphics"},
  };
  for (const Case& c : cases) {
    // A fresh session and an empty scratch directory for each case, so the log and player file of
    // the one before cannot satisfy this one. The calls stay paired with the framework's own SetUp
    // and TearDown.
    TearDown();
    SetUp();
    doorkit::Kit().session.logPath = "DOOR.LOG";
    config::gameSettings.gamesPerDay = c.gamesPerDay;
    doorControl.userAnsi = !c.declinesAnsi;
    // Only the third case is asked about ANSI and takes the N as its answer; for the others it is
    // one more key for any wait.
    TypeKeys("N     ");
    doorControl.callerName = "Test Caller";
    // Stores a known caller who has used up the day's games. With GamesPerDay 0 no record is made
    // first, so that case meets a new caller.
    if (c.gamesPerDay > 0) {
      ASSERT_EQ(RunSession(standings::FindOrCreatePlayer), -1);
      standings::currentPlayer.gamesLeft = 0;
      standings::SavePlayer();
    }
    EXPECT_EQ(RunSession([] {
                game::CheckAnsi();
                standings::FindOrCreatePlayer();
              }),
              c.declinesAnsi ? 0 : 1);
    std::ifstream in("DOOR.LOG");
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(log.find(c.reason), std::string::npos) << c.reason << "\n" << log;
  }
  // The settings belong to the whole process and GameFixture does not reset them.
  config::gameSettings = config::GameSettings{};
}

}  // namespace
