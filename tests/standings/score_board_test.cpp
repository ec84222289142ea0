/*
 * Tests the score board that closes a session, from the player file to the bulletins and the
 * temporary scores file. The ScoreBoardTest cases write a player file, set the bulletin paths,
 * type keys ahead and run ShowScoreBoard as a session; they then look at its errorlevel, the files
 * left in the scratch directory and the pending log. The ScoreFiles cases skip the session and
 * call the text builders on a StandingsTable. Expected texts are compared byte for byte with
 * stored fixtures, so a change to the layout needs new fixtures too.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <vector>

#include "doorkit/kit_internal.h"
#include "standings/score_files.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using standings_testing::Fixture;
using standings_testing::Record;

// Puts a CR before each LF, because the builders end lines with LF alone while the fixtures hold
// CR LF. A CR already there is not noticed and would be doubled.
std::string Crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class ScoreBoardTest : public standings_testing::StandingsFixture {
 protected:
  // A month's file: players with money, one without, a long name and one holding codes.
  void WriteMonth() {
    // Dave's 4000000000 is above 2147483647, so money must be handled as unsigned 32-bit. The
    // escape sequence in his name would clear the screen if it were sent as it stands.
    WriteFile("CB-USER.DAT", Record("", " 1- 2-2027") + Record("Ann Example", " 1- 2-2027", 1500) +
                                 Record("Bob", " 1- 3-2027", 250) + Record("Zero", " 1- 3-2027", 0, 5) +
                                 Record("Carol With A Name Longer Than Thirty Characters", " 1- 4-2027", 98765) +
                                 Record("Dave\x1b[2J", " 1- 4-2027", 4000000000u));
  }
};

TEST_F(ScoreBoardTest, WritesBothBulletinsShowsTheScoresAndEndsWithErrorlevelZero) {
  WriteMonth();
  config::gameSettings.ansiBulletin = "cube.ans";
  config::gameSettings.asciiBulletin = "CUBE.ASC";
  line->Type(" ", 1);
  line->Type(" ", 1);
  // ShowScoreBoard ends the session itself, hence errorlevel 0; a session function that simply
  // returns gives -1.
  EXPECT_EQ(RunSession([] { ShowScoreBoard(); }), 0);
  EXPECT_EQ(ReadFile("cube.ans"), Fixture("bulletin-some.ans"));
  EXPECT_EQ(ReadFile("CUBE.ASC"), Fixture("bulletin-some.asc"));
  EXPECT_FALSE(ReadFile("scores.tmp"));  // shown, then deleted
}

TEST_F(ScoreBoardTest, WithoutBulletinPathsOnlyTheScoresAreWritten) {
  WriteMonth();
  line->Type(" ", 1);
  line->Type(" ", 1);
  EXPECT_EQ(RunSession([] { ShowScoreBoard(); }), 0);
  // Counting the directory's entries catches a leftover under whatever name, scores.tmp included.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_->path()), {}), 1);  // CB-USER.DAT alone
}

// A bulletin path naming one of the door's own files, by any spelling, or anything but a regular
// file, is refused with a line for the sysop; the file stays as it was and the session goes on
// to its orderly end, writing the other bulletins.
TEST_F(ScoreBoardTest, ABulletinNamingTheDoorsOwnFileOrNoRegularFileIsRefusedAndNotWritten) {
  // The setting is spelled as the log line names it, and the path is the value given to it.
  struct Case {
    const char* setting;
    std::string path;
  };
  const std::string here = scratch_->path().string();
  // The names differ in case from the files written below, or reach them through "./" or a full
  // path. CUBE.ASC is taken too, since the loop gives it to the ASCII bulletin.
  std::vector<Case> cases = {
      {"ANSIBulletin", "cb-user.dat"},         {"ASCIIBulletin", here + "/CB-USER.DAT"},
      {"ANSIBulletin", "./month.dat"},         {"ASCIIBulletin", "MONTH.SCN"},
      {"-HTMLBULLETIN", "Scores.Tmp"},         {"-JSONBULLETIN", "cubeclmb.cfg"},
      {"ANSIBulletin", "door.log"},            {"-JSONBULLETIN", "CUBE.ASC"},
      {"ASCIIBulletin", "a-directory"},
  };
#ifndef _WIN32
  cases.push_back({"ANSIBulletin", "a-fifo"});
  cases.push_back({"-HTMLBULLETIN", "a-link"});
  // Making a device node usually needs privileges, so this case joins only where mknod succeeds.
  if (::mknod("a-null-device", S_IFCHR | 0666, ::makedev(1, 3)) == 0) cases.push_back({"ASCIIBulletin", "a-null-device"});
#endif
  std::filesystem::create_directory("a-directory");
#ifndef _WIN32
  ::mkfifo("a-fifo", 0600);
  // The link dangles until the loop writes CUBECLMB.CFG. Like the directory and the fifo it is
  // made once, and has to outlast every case.
  std::filesystem::create_symlink("CUBECLMB.CFG", "a-link");
#endif
  for (const Case& c : cases) {
    // Each case starts from freshly written files, so damage done in one cannot show up in
    // another.
    WriteMonth();
    const std::string players = ReadFile("CB-USER.DAT").value_or("");
    WriteFile("MONTH.DAT", "history");
    WriteFile("month.scn", "history screen");
    WriteFile("CUBECLMB.CFG", "GamesPerDay 5");
    WriteFile("DOOR.LOG", "log");
    doorControl.configFileName = "CUBECLMB.CFG";
    config::gameSettings.ansiBulletin = "cube.ans";
    config::gameSettings.asciiBulletin = "CUBE.ASC";
    // As a std::string the setting is compared by its text; comparing the const char* would
    // compare addresses.
    const std::string setting = c.setting;
    if (setting == "ANSIBulletin") config::gameSettings.ansiBulletin = c.path;
    if (setting == "ASCIIBulletin") config::gameSettings.asciiBulletin = c.path;
    if (setting == "-HTMLBULLETIN") doorControl.htmlBulletin = c.path;
    if (setting == "-JSONBULLETIN") doorControl.jsonBulletin = c.path;
    line->Type(" ", 1);
    line->Type(" ", 1);
    EXPECT_EQ(RunSession([] { ShowScoreBoard(); }), 0) << c.path;

    EXPECT_EQ(ReadFile("CB-USER.DAT"), players) << c.path;
    EXPECT_EQ(ReadFile("MONTH.DAT"), "history") << c.path;
    EXPECT_EQ(ReadFile("month.scn"), "history screen") << c.path;
    EXPECT_EQ(ReadFile("CUBECLMB.CFG"), "GamesPerDay 5") << c.path;
    EXPECT_EQ(ReadFile("DOOR.LOG"), "log") << c.path;
    EXPECT_TRUE(std::filesystem::is_directory("a-directory")) << c.path;
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_fifo("a-fifo")) << c.path;
    EXPECT_TRUE(std::filesystem::is_symlink("a-link")) << c.path;
    // This also holds where the device could not be made, since a missing path is no regular file.
    EXPECT_FALSE(std::filesystem::is_regular_file("a-null-device")) << c.path;
#endif
    // In the ANSI cases the refused path has replaced cube.ans, so that file is not expected.
    if (setting != "ANSIBulletin") {
      EXPECT_TRUE(ReadFile("cube.ans")) << c.path;  // the others are written
    }
    const auto& log = doorkit::Kit().session.pendingLog;
    // The text stops before the reason, which differs from case to case.
    const std::string wanted = setting + " " + c.path + " is not written: it is ";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(wanted) != std::string::npos; }))
        << c.path;
    // The two paths above are set anew in each round, but these are set only by their own cases
    // and would carry over into the next.
    doorControl.htmlBulletin.clear();
    doorControl.jsonBulletin.clear();
    // Otherwise a copy from an earlier case could satisfy the check that the other bulletins are
    // written.
    std::filesystem::remove("cube.ans");
  }
}

TEST(ScoreFiles, TheScoreScreenAndTheBulletinsForSomeNoneAndManyPlayers) {
  StandingsTable some;
  AddStanding(some, 1500, "Ann Example");
  AddStanding(some, 250, "Bob");
  AddStanding(some, 98765, "Carol With A Name Longer Than Thirty Characters");
  AddStanding(some, 4000000000u, "Dave\x1b[2J");
  StandingsTable many;
  for (unsigned i = 1; i <= 12; ++i) AddStanding(many, i * 100, "Player " + std::to_string(i));
  EXPECT_EQ(Crlf(ScoresText(some)), Fixture("scores-some.ans"));
  EXPECT_EQ(Crlf(PlainBulletinText(StandingsTable{})), Fixture("bulletin-none.asc"));
  EXPECT_EQ(Crlf(PlainBulletinText(many)), Fixture("bulletin-many.asc"));
}

TEST(ScoreFiles, HeadsComeInPiecesOfAtMost256Characters) {
  for (const std::string& text : {ScoresText(StandingsTable{}), AnsiBulletinText(StandingsTable{})}) {
    // The head ends with the first color reset followed by a line break; the 5 is the length of
    // that sequence.
    const std::size_t headEnd = text.find("\x1b[0m\n") + 5;
    std::size_t pieces = 0;
    for (std::size_t start = 0; start < headEnd; ++pieces) {
      const std::size_t end = text.find('\n', start) + 1;
      const std::string_view piece(text.data() + start, end - start);
      // The piece already counts its LF, so the 1 is for the CR.
      EXPECT_LE(piece.size() + 1, 256u);  // its line break stored as CR LF
      if (start > 0) {
        // Each piece saves the cursor before its line break and the next one restores it, so the
        // drawing goes on where it stopped despite the break.
        EXPECT_EQ(piece.substr(0, 3), "\x1b[u");
      }
      if (end < headEnd) {
        // The last 9 characters are 5 for the background color, 3 for the cursor save and the LF.
        EXPECT_EQ(piece.substr(piece.size() - 9), "\x1b[40m\x1b[s\n");
      }
      start = end;
    }
    // With a single piece the checks on the joins would never have run.
    EXPECT_GT(pieces, 1u);
  }
}

}  // namespace
}  // namespace standings
