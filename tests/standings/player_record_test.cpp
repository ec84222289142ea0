/*
 * Checks the stored form of a player record and the rules computed from it: texts cut at their
 * zero, dates, name matching and the games granted between sessions. The encoder's bytes are
 * compared with what Record builds from the same values, then decoded again to see that nothing is
 * lost on the way back. These tests run without a fixture object, since the functions take their
 * dates and counts as arguments.
 */
#include "standings/player_record.h"

#include <gtest/gtest.h>

#include "standings/player_file.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using standings_testing::Record;

TEST(PlayerRecord, EncodesEachFieldAtItsOffset) {
  PlayerRecord record;
  record.playerName = "Ann Example";
  record.lastPlayDate = " 1-21-2027";
  // Four different bytes, so a wrong byte order or a shifted field shows. Likewise 300 needs both
  // bytes of its field, and -2 must be stored as 0xFFFE.
  record.totalMoney = 0x01020304;
  record.gamesLeft = -2;
  record.betsLost = 300;
  record.betsWon = 7;
  const PlayerRecordBytes bytes = EncodePlayerRecord(record);
  const std::string expected = Record("Ann Example", " 1-21-2027", 0x01020304, 0xFFFE, 300, 7);
  ASSERT_EQ(expected.size(), kPlayerRecordSize);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  const PlayerRecord back = DecodePlayerRecord(bytes);
  EXPECT_EQ(back.playerName, "Ann Example");
  EXPECT_EQ(back.lastPlayDate, " 1-21-2027");
  EXPECT_EQ(back.totalMoney, 0x01020304);
  EXPECT_EQ(back.gamesLeft, -2);
  EXPECT_EQ(back.betsLost, 300);
  EXPECT_EQ(back.betsWon, 7);
}

TEST(PlayerRecord, ReadsTextsUpToTheirZeroOrTheFieldsEnd) {
  std::string raw = Record("Bob", " 2- 3-2027");
  // "Bob" fills bytes 0 to 2 and its zero byte 3, so the junk starts right behind the zero.
  raw.replace(4, 6, "junk!!");                 // remains of another record after the zero
  raw.replace(40, 15, std::string(15, 'D'));   // a date without its zero
  PlayerRecordBytes bytes;
  std::copy(raw.begin(), raw.end(), bytes.begin());
  const PlayerRecord record = DecodePlayerRecord(bytes);
  EXPECT_EQ(record.playerName, "Bob");
  // The field has 15 bytes, but its last one is never part of the text, which leaves 14.
  EXPECT_EQ(record.lastPlayDate, std::string(14, 'D'));
}

TEST(PlayerRecord, DatesAndNames) {
  std::tm fifthOfJanuary{};
  // std::tm counts months from 0 and years from 1900, so 0 and 127 stand for January 2027.
  fifthOfJanuary.tm_mon = 0;
  fifthOfJanuary.tm_mday = 5;
  fifthOfJanuary.tm_year = 127;
  EXPECT_EQ(DateString(fifthOfJanuary), " 1- 5-2027");
  std::tm lastOfDecember{};
  lastOfDecember.tm_mon = 11;
  lastOfDecember.tm_mday = 31;
  lastOfDecember.tm_year = 126;
  EXPECT_EQ(DateString(lastOfDecember), "12-31-2026");

  EXPECT_EQ(DayOf(" 1- 5-2027"), 5);
  EXPECT_EQ(DayOf("12-31-2026"), 31);
  EXPECT_EQ(DayOf(""), 0);
  EXPECT_EQ(DayOf("xx-yy-zzzz"), 0);

  // Only the case of ASCII letters is ignored. Bytes above 127 must be equal, a trailing space
  // counts, and "[" does not match "{" although the two differ by 0x20, just as "B" and "b" do.
  const struct {
    const char* a;
    const char* b;
    bool match;
  } names[] = {
      {"bob", "BOB", true},   {"Bob Smith", "bOB sMITH", true}, {"Bob", "Bob ", false},
      {"", "", true},         {"\x84ric", "\x8Eric", false},     {"[bob]", "{BOB}", false},
  };
  for (const auto& n : names) EXPECT_EQ(NamesMatch(n.a, n.b), n.match) << n.a << " / " << n.b;
}

// On a new date the allowance is given once for each day by which today's day of the month exceeds
// the stored one, and once if it does not exceed it. From the 5th to the 8th that is 2 + 3 * 5 =
// 17, even across a month's end; from the 9th back to the 8th it is 2 + 5 = 7. The sum is capped
// at 32767, the most an int16_t holds.
TEST(DailyAllowance, TopsUpByTheDaysSinceTheLastSession) {
  const struct {
    const char* stored;
    int16_t gamesLeft;
    const char* today;
    int16_t gamesPerDay;
    int16_t expected;
  } cases[] = {
      {" 1- 8-2027", 3, " 1- 8-2027", 5, 3},      // same day: as stored
      {" 1- 8-2027", 0, " 1- 8-2027", 5, 0},
      {" 1- 5-2027", 2, " 1- 8-2027", 5, 17},     // three days later
      {" 1- 9-2027", 2, " 1- 8-2027", 5, 7},      // a later stored day: once
      {"12- 5-2026", 2, " 1- 8-2027", 5, 17},     // another month, earlier day: by the days
      {" 1-20-2026", 4, " 1- 5-2027", 5, 9},      // a year earlier, later day: once
      {" 1- 8-2026", 4, " 1- 8-2027", 5, 9},      // a year earlier, same day: once
      {" 1- 5-2027", 2, " 1- 8-2027", 0, 2},      // allowance 0
      {" 1- 1-2027", 30000, " 1-31-2027", 4464, 32767},  // stops at the largest count
  };
  for (const auto& c : cases) {
    PlayerRecord stored;
    stored.lastPlayDate = c.stored;
    stored.gamesLeft = c.gamesLeft;
    EXPECT_EQ(GamesAfterAllowance(stored, c.today, c.gamesPerDay), c.expected) << c.stored << " -> " << c.today;
  }
  // A new player gets the allowance for each day of the month so far: 21 * 5 = 105. The same cap
  // applies, as 31 * 4464 = 138384 would not fit.
  EXPECT_EQ(NewPlayerGames(" 1-21-2027", 5), 105);
  EXPECT_EQ(NewPlayerGames(" 1-21-2027", 0), 0);
  EXPECT_EQ(NewPlayerGames(" 1-31-2027", 4464), 32767);
}

}  // namespace
}  // namespace standings
