#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <filesystem>

#include "common/file_failure.h"
#include "standings/player_record.h"
#include "doorkit/emu/emulator.h"
#include "standings/screens.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using standings_testing::Record;

class PlayerFileTest : public standings_testing::StandingsFixture {};

TEST_F(PlayerFileTest, TheFirstCallerMakesTheFileWithItsHeader) {
  SetDate(2027, 1, 21);
  EXPECT_EQ(Arrive("Ann Example"), -1);
  EXPECT_EQ(ReadFile("CB-USER.DAT"), Record("", " 1-21-2027") + Record("Ann Example", " 1-21-2027", 0, 105));
  EXPECT_EQ(currentPlayer.playerName, "Ann Example");
  EXPECT_EQ(currentPlayer.gamesLeft, 105);
}

TEST_F(PlayerFileTest, AReturningCallerIsFoundWhateverTheCaseAndSavedInPlace) {
  const std::string header = Record("", " 1- 2-2027");
  WriteFile("cb-user.dat", header + Record("Ann", " 1- 5-2027", 300, 2, 4, 6) + Record("Bob", " 1- 5-2027", 50, 1));
  SetDate(2027, 1, 8);

  EXPECT_EQ(Arrive("BOB"), -1);
  EXPECT_EQ(currentPlayer.playerName, "Bob");  // as written at the first session
  EXPECT_EQ(currentPlayer.gamesLeft, 16);
  EXPECT_EQ(currentPlayer.lastPlayDate, " 1- 8-2027");
  EXPECT_EQ(currentPlayer.totalMoney, 50);
  // Nothing is written before SavePlayer.
  const std::string before = header + Record("Ann", " 1- 5-2027", 300, 2, 4, 6) + Record("Bob", " 1- 5-2027", 50, 1);
  EXPECT_EQ(ReadFile("cb-user.dat"), before);

  currentPlayer.totalMoney = 175;
  currentPlayer.gamesLeft = 15;
  currentPlayer.betsWon = 9;
  currentPlayer.betsLost = 5;
  EXPECT_EQ(RunSession([] { SavePlayer(); }), -1);
  EXPECT_EQ(ReadFile("cb-user.dat"),
            header + Record("Ann", " 1- 5-2027", 300, 2, 4, 6) + Record("Bob", " 1- 8-2027", 175, 15, 5, 9));
}

TEST_F(PlayerFileTest, ASecondSessionTheSameDayKeepsTheGamesLeft) {
  SetDate(2027, 1, 21);
  Arrive("Ann");
  currentPlayer.gamesLeft = 3;
  currentPlayer.totalMoney = 120;
  RunSession([] { SavePlayer(); });
  currentPlayer = PlayerRecord{};
  EXPECT_EQ(Arrive("ann"), -1);
  EXPECT_EQ(currentPlayer.gamesLeft, 3);
  EXPECT_EQ(ReadFile("CB-USER.DAT"), Record("", " 1-21-2027") + Record("Ann", " 1-21-2027", 120, 3));
}

TEST_F(PlayerFileTest, NoGamesLeftShowsTheScreenAndEndsWithErrorlevelOne) {
  config::gameSettings.gamesPerDay = 0;
  line->Type("x");
  EXPECT_EQ(Arrive("Ann"), 1);
  // The new record was kept with its 0 games.
  EXPECT_EQ(ReadFile("CB-USER.DAT"), Record("", " 1- 1-2027") + Record("Ann", " 1- 1-2027"));
  doorkit::Screen shown;
  doorkit::Emulator(shown).Feed(NoGamesLeftScreen());
  EXPECT_EQ(CallerScreen().cells, shown.cells);
}

TEST_F(PlayerFileTest, DamagedFilesAreReadAsFarAsTheyAreSound) {
  const std::string header = Record("", " 1- 2-2027");
  const std::string ann = Record("Ann", " 1- 2-2027", 10, 5);
  SetDate(2027, 1, 2);
  const struct {
    std::string stored;
    std::string after;  // once "Bob" has come
  } cases[] = {
      {"", header + Record("Bob", " 1- 2-2027", 0, 10)},                                    // empty
      {header.substr(0, 30), header + Record("Bob", " 1- 2-2027", 0, 10)},                // short header
      {header, header + Record("Bob", " 1- 2-2027", 0, 10)},                              // header alone
      {header + ann + "stray", header + ann + Record("Bob", " 1- 2-2027", 0, 10)},        // a broken tail
  };
  for (const auto& c : cases) {
    WriteFile("CB-USER.DAT", c.stored);
    EXPECT_EQ(Arrive("Bob"), -1);
    EXPECT_EQ(ReadFile("CB-USER.DAT"), c.after) << c.stored.size();
  }
}

TEST_F(PlayerFileTest, SaveWritesWhereTheRecordWasFoundOrFindsItWhereTheFileNowHasIt) {
  const std::string header = Record("", " 1- 1-2027");
  for (const bool replaced : {false, true}) {
    WriteFile("CB-USER.DAT", header + Record("Ann", " 1- 1-2027", 7) + Record("Bob", " 1- 1-2027", 9, 3));
    ASSERT_EQ(Arrive("Bob"), -1);
    currentPlayer.totalMoney = 500;
    // Meanwhile the file was made anew (a restore, a reset on another node), Bob now first.
    if (replaced) {
      WriteFile("CB-USER.NEW", header + Record("Bob", " 1- 1-2027", 9, 3) + Record("Ann", " 1- 1-2027", 7));
      std::filesystem::rename("CB-USER.NEW", "CB-USER.DAT");
    }
    EXPECT_EQ(RunSession([] { SavePlayer(); }), -1);
    const std::string bob = Record("Bob", " 1- 1-2027", 500, currentPlayer.gamesLeft);
    EXPECT_EQ(ReadFile("CB-USER.DAT"), replaced ? header + bob + Record("Ann", " 1- 1-2027", 7)
                                                : header + Record("Ann", " 1- 1-2027", 7) + bob)
        << replaced;
  }
}

TEST_F(PlayerFileTest, SaveFindsNoRecordAndDropsTheResults) {
  WriteFile("CB-USER.DAT", Record("", " 1- 1-2027"));
  currentPlayer.playerName = "Gone";
  currentPlayer.totalMoney = 500;
  EXPECT_EQ(RunSession([] { SavePlayer(); }), -1);
  EXPECT_EQ(ReadFile("CB-USER.DAT"), Record("", " 1- 1-2027"));
}

#ifndef _WIN32
// A disk that is full: the process may make files no larger than `bytes` (what goes beyond is
// refused with EFBIG, as a full disk refuses it with ENOSPC).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};

// The disk fills up while a new caller's record is written (one byte of it taken, or none): the
// session ends with the FILE ERROR naming the player file and the reason before the caller
// plays, and the file is as it was.
TEST_F(PlayerFileTest, ANewRecordTheDiskCannotTakeEndsTheSessionAndLeavesTheFileAsItWas) {
  struct Case {
    std::string file;
    rlim_t room;  // bytes beyond the file's size that the disk takes
  };
  const std::string header = Record("", " 1- 2-2027");
  const std::vector<Case> cases = {
      {header, 1},
      {header + Record("Ann", " 1- 2-2027", 300, 2), 0},
  };
  SetDate(2027, 1, 8);
  for (const Case& c : cases) {
    WriteFile("CB-USER.DAT", c.file);
    line->Type(" ");
    int errorlevel = 0;
    {
      const FileSizeLimit limit(c.file.size() + c.room);
      errorlevel = Arrive("New Caller");
    }
    EXPECT_EQ(errorlevel, 1);
    EXPECT_EQ(ReadFile("CB-USER.DAT"), c.file);
    EXPECT_TRUE(CallerWasShown("FILE ERROR"));
    const std::string report = common::FileFailureReport(kPlayerFileName);
    EXPECT_NE(report.find("CB-USER.DAT in " + scratch_->path().string() + " cannot be written: File too large"),
              std::string::npos)
        << report;
  }
}
#endif

}  // namespace
}  // namespace standings
