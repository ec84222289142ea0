#include <gtest/gtest.h>

#include "standings/score_files.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using standings_testing::Fixture;
using standings_testing::Record;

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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_->path()), {}), 1);  // CB-USER.DAT alone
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
    const std::size_t headEnd = text.find("\x1b[0m\n") + 5;
    std::size_t pieces = 0;
    for (std::size_t start = 0; start < headEnd; ++pieces) {
      const std::size_t end = text.find('\n', start) + 1;
      const std::string_view piece(text.data() + start, end - start);
      EXPECT_LE(piece.size() + 1, 256u);  // its line break stored as CR LF
      if (start > 0) {
        EXPECT_EQ(piece.substr(0, 3), "\x1b[u");
      }
      if (end < headEnd) {
        EXPECT_EQ(piece.substr(piece.size() - 9), "\x1b[40m\x1b[s\n");
      }
      start = end;
    }
    EXPECT_GT(pieces, 1u);
  }
}

}  // namespace
}  // namespace standings
