/*
 * Runs the monthly reset in a door session and checks the files it leaves and the text the caller
 * sees. A test writes a player file, and often an earlier MONTH.DAT, lets CheckMonthlyReset run
 * and compares the results byte for byte. The order of the reset's steps matters throughout: the
 * winner goes into MONTH.DAT, month.scn is made from that history, and the player file is deleted
 * last. As long as the player file is there the month counts as open, so a reset that failed or
 * was cut off can be finished by a later caller without recording the month twice.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>

#include "doorkit/kit_internal.h"
#include "standings/winners_history.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using standings_testing::Fixture;
using standings_testing::Record;

// MONTH.DAT's entry `index` as its text.
std::string Entry(const std::string& history, std::size_t index) {
  // c_str makes the text end at the first zero byte, which drops the padding of the fixed-size
  // entry. The history must reach at least to the entry's start.
  return std::string(history.c_str() + index * kHistoryEntrySize);
}

// HistoryScreenText ends its lines with LF while month.scn holds CR LF, so expected texts pass
// through here first.
std::string Crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The name is padded to 30 columns, then come 7 spaces and the money right-aligned in 10: 47
// characters. A longer name or amount would make the unsigned subtraction wrap and the string
// constructor throw.
std::string WinnerLine(const std::string& name, const std::string& money) {
  return name + std::string(30 - name.size(), ' ') + "       " + std::string(10 - money.size(), ' ') + money;
}

class MonthlyResetTest : public standings_testing::StandingsFixture {
 protected:
  // The key is typed ahead for the "Press Any Key" prompt. The result is -1 when the session ran
  // through and 1 when a file error ended it.
  int Reset() {
    line->Type(" ", 1);
    return RunSession([] { CheckMonthlyReset(); });
  }
};

TEST_F(MonthlyResetTest, ClosesTheMonthRecordsTheWinnerAndDeletesThePlayerFile) {
  // An older entry, as an earlier reset left it.
  std::string old(kHistorySize, '\0');
  // 59 is the 12 characters of month and spaces plus the 47 of WinnerLine. The rest of the entry
  // stays zero.
  old.replace(0, 59, "12-2026     " + WinnerLine("Old Winner", "777"));
  WriteFile("MONTH.DAT", old);
  WriteFile("cb-user.dat", Record("", " 1- 2-2027") + Record("Ann Example", " 1- 5-2027", 1500) +
                               Record("Bob", " 1- 9-2027", 250) + Record("Zero", " 1-20-2027"));
  SetDate(2027, 2, 3);
  EXPECT_EQ(Reset(), -1);

  EXPECT_FALSE(ReadFile("cb-user.dat"));
  const std::string history = ReadFile("MONTH.DAT").value_or("");
  ASSERT_EQ(history.size(), kHistorySize);
  EXPECT_EQ(Entry(history, 0), " 1-2027     " + WinnerLine("Ann Example", "1500"));
  // The new month goes in front and the older entry moves down one place.
  EXPECT_EQ(Entry(history, 1), "12-2026     " + WinnerLine("Old Winner", "777"));
  // The second entry starts at byte 80 and its text is 59 long, so everything from byte 139 on
  // must be zero.
  EXPECT_EQ(history.find_first_not_of('\0', 80 + 59), std::string::npos);
  EXPECT_EQ(ReadFile("month.scn"), Fixture("month.scn"));
  for (const char* text : {"Monthly Reset", "Last Month's Winner : Ann Example", "Generating Monthly Winners Screen...",
                           "Done!", "Press Any Key To Continue..."})
    EXPECT_TRUE(CallerWasShown(text));

  // The caller who closed the month is the first of the new one.
  doorControl.callerName = "Bob";
  EXPECT_EQ(RunSession([] { FindOrCreatePlayer(); }), -1);
  EXPECT_EQ(ReadFile("CB-USER.DAT"), Record("", " 2- 3-2027") + Record("Bob", " 2- 3-2027", 0, 15));
}

TEST_F(MonthlyResetTest, TheWinnersNameIsShownAsItStandsEvenWithColourWords) {
  // Words in backquotes are colour codes in the door's own texts. In a player's name they have to
  // reach the caller as plain characters.
  WriteFile("cb-user.dat", Record("", " 1- 2-2027") + Record("Ann `bright red`Example", " 1- 5-2027", 1500));
  SetDate(2027, 2, 3);
  EXPECT_EQ(Reset(), -1);
  EXPECT_TRUE(CallerWasShown("Last Month's Winner : Ann `bright red`Example"));
}

TEST_F(MonthlyResetTest, WhenAMonthCountsAsNewAndWhatItsEntryHolds) {
  const struct {
    std::string playerFile;
    std::optional<std::string> entry;  // none: no reset
  } cases[] = {
      {Record("", " 1-30-2027"), std::nullopt},                                   // same month
      {Record("", " 1-30-2026") + Record("Ann", " 1-30-2026", 5), std::nullopt},  // same month, a year earlier
      {Record("", "12-30-2026"), "12-2026            "},                   // a header alone
      {"", "-            "},                                                  // no header at all
      {Record("", "12-30-2026").substr(0, 20), "-            "},             // a broken header
      {Record("", "11- 1-2026") + Record("Ann", "11- 2-2026", 5) + "tail", "11-2026     " + WinnerLine("Ann", "5")},
  };
  // With January as the current month, the cases show that a changed month starts a reset while
  // the same month of another year does not.
  SetDate(2027, 1, 31);
  for (const auto& c : cases) {
    // Without this, an entry from the case before would move down and could hide a wrong result.
    std::filesystem::remove("MONTH.DAT");
    WriteFile("CB-USER.DAT", c.playerFile);
    EXPECT_EQ(Reset(), -1);
    if (!c.entry) {
      EXPECT_EQ(ReadFile("CB-USER.DAT"), c.playerFile);
      EXPECT_FALSE(ReadFile("MONTH.DAT"));
    } else {
      EXPECT_FALSE(ReadFile("CB-USER.DAT"));
      // A missing MONTH.DAT is read as all zeros, so the comparison fails with an empty text
      // instead of an exception.
      EXPECT_EQ(Entry(ReadFile("MONTH.DAT").value_or(std::string(kHistorySize, '\0')), 0), *c.entry);
    }
  }
}

TEST_F(MonthlyResetTest, ThirteenResetsKeepTheLastTwelveMonths) {
  for (int k = 0; k < 13; ++k) {
    // k runs from 0 (January 2027) to 12 (January 2028), one month more than the history can hold.
    const int month = k % 12 + 1, year = 2027 + k / 12;
    char date[16];
    // %2d pads the month with a space, as the player file writes its dates: " 1- 1-2027".
    std::snprintf(date, sizeof date, "%2d- 1-%d", month, year);
    WriteFile("CB-USER.DAT", Record("", date) + Record("P" + std::to_string(k), date, static_cast<uint32_t>(k + 1)));
    // The reset runs on the first day of the following month. For December, 12 % 12 + 1 gives 1,
    // and the year has to go up with it.
    SetDate(month == 12 ? year + 1 : year, month % 12 + 1, 1);
    EXPECT_EQ(Reset(), -1);
  }
  const std::string history = ReadFile("MONTH.DAT").value_or("");
  ASSERT_EQ(history.size(), kHistorySize);
  EXPECT_EQ(Entry(history, 0), " 1-2028     " + WinnerLine("P12", "13"));
  // The last entry is February 2027, from k = 1. January 2027, the oldest, has dropped out.
  EXPECT_EQ(Entry(history, 11), " 2-2027     " + WinnerLine("P1", "2"));
}

TEST_F(MonthlyResetTest, AShortHistoryIsReadAsFarAsItGoesAndWrittenWhole) {
  // 12 + 47 + 21 bytes fill the first entry's 80, and the five after it are the start of a second
  // entry that breaks off.
  WriteFile("MONTH.DAT", std::string(" 5-2026     ") + WinnerLine("May", "5") + std::string(21, '\0') + "12-20");
  WriteFile("CB-USER.DAT", Record("", " 6- 1-2026"));
  SetDate(2027, 1, 2);
  EXPECT_EQ(Reset(), -1);
  const std::string history = ReadFile("MONTH.DAT").value_or("");
  ASSERT_EQ(history.size(), kHistorySize);
  // A player file with only a header has no winner, so the entry holds the month and spaces.
  EXPECT_EQ(Entry(history, 0), " 6-2026            ");
  EXPECT_EQ(Entry(history, 1), " 5-2026     " + WinnerLine("May", "5"));
  // The broken entry moves down with the five characters it had, and the file is filled up to its
  // full size.
  EXPECT_EQ(Entry(history, 2), "12-20");
}

TEST_F(MonthlyResetTest, AResetThatFailedAtTheHistoryScreenIsRepeatedWithoutRecordingTheMonthAgain) {
  const std::string month = Record("", "12- 1-2026") + Record("Ann", "12- 1-2026", 40);
  WriteFile("CB-USER.DAT", month);
  // A directory under that name makes the write of month.scn fail after MONTH.DAT has already been
  // written.
  std::filesystem::create_directory("month.scn");  // cannot be written
  for (int caller = 0; caller < 3; ++caller) {
    line->ClearSent();
    line->Type("  ", 1);
    EXPECT_EQ(RunSession([] { CheckMonthlyReset(); }), 1);
    EXPECT_TRUE(caller > 0 || CallerWasShown("(MONTH.SCN)"));  // later callers: the same screen
    // The player file has to survive the failure, since it is what makes the next caller try
    // again.
    EXPECT_EQ(ReadFile("CB-USER.DAT"), month);
    const std::string history = ReadFile("MONTH.DAT").value_or("");
    EXPECT_EQ(Entry(history, 0), "12-2026     " + WinnerLine("Ann", "40"));
    // Nothing after the first 59 bytes: each new attempt sees December at the front of the history
    // and does not add it again.
    EXPECT_EQ(history.find_first_not_of('\0', 59), std::string::npos) << "caller " << caller;
  }
  // Once month.scn can be written, the next caller finishes the reset from the history.
  std::filesystem::remove("month.scn");
  EXPECT_EQ(Reset(), -1);
  EXPECT_FALSE(ReadFile("CB-USER.DAT"));
  EXPECT_EQ(ReadFile("month.scn"), Crlf(HistoryScreenText(DecodeHistory(
                                       std::span(reinterpret_cast<const unsigned char*>(ReadFile("MONTH.DAT")->data()),
                                                 kHistorySize)))));
}

TEST_F(MonthlyResetTest, AResetCutOffAfterRecordingTheMonthRewritesTheScreenAndDeletesThePlayerFile) {
  // MONTH.DAT written, the node gone before month.scn and the delete.
  std::string history(kHistorySize, '\0');
  // The newest entry is already the player file's month. That is how the reset can tell that
  // recording is done and only the later steps remain.
  history.replace(0, 59, "12-2026     " + WinnerLine("Ann", "40"));
  history.replace(80, 59, "11-2026     " + WinnerLine("Bob", "7"));
  WriteFile("MONTH.DAT", history);
  WriteFile("CB-USER.DAT", Record("", "12- 1-2026") + Record("Ann", "12- 1-2026", 40));
  EXPECT_EQ(Reset(), -1);
  EXPECT_EQ(ReadFile("MONTH.DAT"), history);
  EXPECT_FALSE(ReadFile("CB-USER.DAT"));
  EXPECT_EQ(ReadFile("month.scn"), Crlf(HistoryScreenText(DecodeHistory(
                                       std::span(reinterpret_cast<const unsigned char*>(history.data()), kHistorySize)))));
}

// Two nodes at one moment, 23:00 UTC on the last day of January: one whose time zone is two
// hours east (1 February already) and one in UTC (31 January still), each calling in turn. The
// eastern node closes January once; the other plays on in February's file, wiping nobody, and
// tells the sysop which months it found.
TEST_F(MonthlyResetTest, NodesInTwoTimeZonesAtAMonthsEndCloseTheMonthOnce) {
  WriteFile("CB-USER.DAT", Record("", " 1- 2-2027") + Record("Ann Example", " 1- 5-2027", 1500));
  SetDate(2027, 1, 31);
  // Eleven hours in milliseconds, which takes the clock to 23:00 UTC.
  clock->Advance(11 * 3600 * 1000);
  // Both nodes share one clock and folder and differ only in their offset from UTC, given in
  // seconds.
  const auto call = [&](const char* caller, std::int64_t utcOffset) {
    clock->set_utcOffset(utcOffset);
    doorControl.callerName = caller;
    line->Type(" ", 1);
    return RunSession([] {
      CheckMonthlyReset();
      FindOrCreatePlayer();
    });
  };
  // The second round shows that it stays settled: West has not set the month back, and East finds
  // nothing left to close.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(call("East", 2 * 3600), -1);
    EXPECT_EQ(call("West", 0), -1);
  }

  const std::string history = ReadFile("MONTH.DAT").value_or("");
  ASSERT_EQ(history.size(), kHistorySize);
  EXPECT_EQ(Entry(history, 0), " 1-2027     " + WinnerLine("Ann Example", "1500"));
  EXPECT_EQ(history.find_first_not_of('\0', kHistoryEntrySize), std::string::npos);  // one month closed
  // West's player is dated 31 January under a header of 1 February, and East's record is still
  // there.
  EXPECT_EQ(ReadFile("CB-USER.DAT"), Record("", " 2- 1-2027") + Record("East", " 2- 1-2027", 0, 5) +
                                         Record("West", " 1-31-2027", 0, 155));
  const auto& log = doorkit::Kit().session.pendingLog;
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("This node's month 1-2027 is earlier than the player file's 2-2027") != std::string::npos;
  }));
}

#ifndef _WIN32
// What is planted at the reset's files is neither followed nor written through: the reset ends
// with the FILE ERROR naming the file, and the month stays open for a reset that can be done.
TEST_F(MonthlyResetTest, ALinkOrFifoAtTheHistoryFilesIsAFileErrorNamingIt) {
  struct Case {
    const char* planted;
    bool fifo;
    const char* named;  // in the FILE ERROR
  };
  // Some names are planted in the other letter case, because the door finds its files whatever
  // their case. The error gives the name in capitals.
  const Case cases[] = {
      {"MONTH.DAT", false, "MONTH.DAT"},
      {"month.dat", true, "MONTH.DAT"},
      {"month.scn", false, "MONTH.SCN"},
      {"MONTH.SCN", true, "MONTH.SCN"},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp and TearDown only once for a test, so the loop calls them itself
    // to keep one case's planted file out of the next.
    TearDown();  // a fresh kit and folder for each
    SetUp();
    SetDate(2027, 2, 3);
    const std::string players = Record("", " 1- 2-2027") + Record("Ann Example", " 1- 5-2027", 1500);
    WriteFile("CB-USER.DAT", players);
    std::filesystem::create_directory("elsewhere");
    WriteFile("elsewhere/secret", "not the door's");
    if (c.fifo) {
      // Opening a FIFO with no partner can block for good, so a reset that simply opened it might
      // hang here instead of failing.
      ASSERT_EQ(::mkfifo(c.planted, 0600), 0);
    } else {
      // The target is relative to the link's own folder, so it does lead to an existing file that
      // could be read or overwritten.
      std::filesystem::create_symlink("elsewhere/secret", c.planted);
    }
    EXPECT_EQ(Reset(), 1) << c.planted;
    EXPECT_TRUE(CallerWasShown("FILE ERROR")) << c.planted;
    EXPECT_TRUE(CallerWasShown(std::string("(") + c.named + ")")) << c.planted;
    EXPECT_FALSE(CallerWasShown("not the door's")) << c.planted;
    EXPECT_EQ(ReadFile("elsewhere/secret"), "not the door's") << c.planted;
    // The month's players are untouched, so the reset can still be done once the planted file is
    // gone.
    EXPECT_EQ(ReadFile("CB-USER.DAT"), players) << c.planted;
    // symlink_status looks at the link itself. Plain status would follow it to the regular file
    // behind it, and the check would fail although the link was still in place.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.planted))) << c.planted;
  }
}
#endif

}  // namespace
}  // namespace standings
