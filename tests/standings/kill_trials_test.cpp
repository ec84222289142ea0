// A node killed (SIGKILL) at a random moment of the end of a month's first session: the
// monthly reset, the caller's games and the score board. Whatever the moment, the bulletins
// and month.scn are the old file or the new one, never torn or empty, and the next node closes
// the month once, leaving no private names behind. CUBE_KILL_TRIALS sets the number of trials.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "../common/other_node.h"
#include "standings/player_record.h"
#include "standings/winners_history.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using standings_testing::Record;
namespace fs = std::filesystem;

constexpr const char* kOldBulletin = "the bulletin of an earlier score board\r\n";
constexpr const char* kOldMonthScreen = "the history screen of an earlier month\r\n";

class KillTrialTest : public standings_testing::StandingsFixture {
 protected:
  void SetUp() override {
    StandingsFixture::SetUp();
    SetDate(2027, 2, 3);
    config::gameSettings.ansiBulletin = "cubeclmb.ans";
    config::gameSettings.asciiBulletin = "cubeclmb.asc";
  }

  void WriteLastMonth() {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    std::string players = Record("", " 1- 2-2027");
    for (int i = 1; i <= 200; ++i)
      players += Record("Player " + std::to_string(i), " 1- 9-2027", static_cast<uint32_t>(i * 37 % 1000));
    WriteFile("CB-USER.DAT", players);
    std::string history(kHistorySize, '\0');
    history.replace(0, 20, "12-2026     Old one");
    WriteFile("MONTH.DAT", history);
    WriteFile("cubeclmb.ans", kOldBulletin);
    WriteFile("cubeclmb.asc", kOldBulletin);
    WriteFile("month.scn", kOldMonthScreen);
  }

  // The session in a process of its own; killed after `killAfterUs` microseconds if it has not
  // ended by then (-1: never). Returns whether it was killed before its end.
  bool RunNode(long killAfterUs) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      line->Type("        ");
      doorControl.callerName = "Killed Caller";
      RunSession([] {
        CheckMonthlyReset();
        FindOrCreatePlayer();
        SavePlayer();
        ShowScoreBoard();
      });
      std::_Exit(0);
    }
    if (killAfterUs >= 0) {
      ::usleep(static_cast<useconds_t>(killAfterUs));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  }

  static long HistoryEntriesOf(const std::string& history, std::string_view month) {
    long count = 0;
    for (std::size_t at = 0; at < history.size(); at += kHistoryEntrySize)
      if (history.compare(at, month.size(), month) == 0) ++count;
    return count;
  }

  static std::vector<std::string> PrivateNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && name[0] == '.' && name.ends_with(".new")) names.push_back(name);
    }
    return names;
  }
};

TEST_F(KillTrialTest, FilesAreWholeAndTheMonthIsClosedOnceWhereverTheNodeDies) {
  // The files as an uncut session leaves them, and how long it takes.
  WriteLastMonth();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_FALSE(RunNode(-1));
  const long sessionUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  const std::string newBulletin = ReadFile("cubeclmb.ans").value_or("");
  const std::string newPlainBulletin = ReadFile("cubeclmb.asc").value_or("");
  const std::string newMonthScreen = ReadFile("month.scn").value_or("");
  ASSERT_NE(newBulletin, kOldBulletin);

  const char* setting = std::getenv("CUBE_KILL_TRIALS");
  const int trials = setting ? std::atoi(setting) : 40;
  std::mt19937 random(20270203);
  int killed = 0, torn = 0, twice = 0, leftovers = 0;
  for (int trial = 0; trial < trials; ++trial) {
    WriteLastMonth();
    killed += RunNode(std::uniform_int_distribution<long>(0, sessionUs)(random));
    for (const auto& [name, old, whole] : {std::tuple{"cubeclmb.ans", kOldBulletin, newBulletin},
                                          std::tuple{"cubeclmb.asc", kOldBulletin, newPlainBulletin},
                                          std::tuple{"month.scn", kOldMonthScreen, newMonthScreen}}) {
      const std::string now = ReadFile(name).value_or("(missing)");
      if (now != old && now != whole) {
        ++torn;
        ADD_FAILURE() << name << " torn in trial " << trial << ": " << now.size() << " bytes";
      }
    }
    // The next caller finishes what the killed node left.
    line->ClearSent();
    line->Type(" ");
    EXPECT_EQ(RunSession([] { CheckMonthlyReset(); }), -1);
    const std::string history = ReadFile("MONTH.DAT").value_or("");
    if (HistoryEntriesOf(history, " 1-2027") != 1) ++twice;
    EXPECT_EQ(HistoryEntriesOf(history, " 1-2027"), 1) << "trial " << trial;
    EXPECT_EQ(HistoryEntriesOf(history, "12-2026"), 1) << "trial " << trial;
    EXPECT_TRUE(history.find_first_not_of('\0', 2 * kHistoryEntrySize) == std::string::npos)
        << "trial " << trial << ": " << history.substr(0, 20);
    EXPECT_TRUE(ReadFile("month.scn") == newMonthScreen) << "month.scn not rewritten from the history in trial " << trial;
    // The old month's file is gone; the killed node may have begun the new one.
    EXPECT_EQ(ReadFile("CB-USER.DAT").value_or(Record("", " 2- 3-2027")).substr(0, kPlayerRecordSize),
              Record("", " 2- 3-2027"))
        << "trial " << trial;
    leftovers += static_cast<int>(PrivateNames().size());
  }
  // Private names left by the killed nodes are removed by the next node that meets them.
  RunNode(-1);
  EXPECT_TRUE(PrivateNames().empty());
  std::printf("%d trials, %d killed before their end (session %ld us): %d torn or empty files, "
              "%d months closed twice, %d private names left before the next session\n",
              trials, killed, sessionUs, torn, twice, leftovers);
}

}  // namespace
}  // namespace standings
