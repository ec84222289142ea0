// The league standings: read back from their lines, on the door's pages and in the bulletins.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "standings/league_screens.h"
#include "standings/league_table.h"

namespace standings {
namespace {

// Money falls by one with each rank, from 99999 at rank 1. Odd ranks belong to Alpha and even ones
// to Bravo, so Player 3 is Alpha's.
LeagueTable Table(std::size_t players) {
  LeagueTable table{"Dice League", "2026-12", "Alpha", false, {}};
  for (std::uint32_t rank = 1; rank <= players; ++rank)
    table.places.push_back({rank, 100000 - rank, rank % 2 ? "Alpha" : "Bravo", "Player " + std::to_string(rank)});
  return table;
}

TEST(LeagueScreens, TheTableReadsBackAndDamagedPlacesAreRefused) {
  LeagueTable table = Table(3);
  // Rank 57 follows rank 3: ranks may have gaps, as when only a caller's own place is added to the
  // top ones.
  table.places.push_back({57, 10, "Alpha", "Caller"});
  // A line of an unknown kind is skipped rather than refused.
  const auto read = ReadLeagueTable(LeagueTableLines(table) + "Other line\n", 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->board, "Alpha");
  ASSERT_EQ(read->places.size(), 4u);
  EXPECT_EQ(read->places[3].rank, 57u);
  EXPECT_EQ(read->places[3].name, "Caller");
  // In turn: an escape sequence in the name, rank 0, a missing field, money beyond 32 bits (the
  // largest is 4294967295) and an empty board name. One such line refuses the whole table.
  for (const char* bad : {"Place 1\t5\tAlpha\tAnn\x1b[2J\n", "Place 0\t5\tAlpha\tAnn\n", "Place 1\t5\tAlpha\n",
                          "Place 1\t99999999999\tAlpha\tAnn\n", "Place 1\t5\t\tAnn\n"})
    EXPECT_FALSE(ReadLeagueTable("League L\nMonth 2026-12\n" + std::string(bad), 100)) << bad;
  // The table has four places and the limit is three. It is refused, not cut short.
  EXPECT_FALSE(ReadLeagueTable(LeagueTableLines(table), 3)) << "more places than allowed";
}

TEST(LeagueScreens, TwoPagesOfTenAndTheCallersOwnPlaceBelowThem) {
  LeagueTable table = Table(25);
  table.places.push_back({57, 10, "Alpha", "Caller"});
  table.places.push_back({58, 9, "Bravo", "Caller"});
  // 27 places would fill three pages of ten, but the count stops at two. Exactly ten places need
  // just one.
  EXPECT_EQ(LeaguePageCount(table), 2);
  EXPECT_EQ(LeaguePageCount(Table(10)), 1);
  const std::string first = LeagueScreenText(table, 0, "CALLER");
  const std::string second = LeagueScreenText(table, 1, "caller");
  EXPECT_NE(first.find("Dice League - December 2026"), std::string::npos);
  // The space after the number matters: without it "Player 1" would also match "Player 10".
  EXPECT_NE(first.find("Player 1 "), std::string::npos);
  EXPECT_NE(first.find("Player 10 "), std::string::npos);
  EXPECT_EQ(first.find("Player 11 "), std::string::npos);
  EXPECT_NE(second.find("Player 20 "), std::string::npos);
  EXPECT_EQ(second.find("Player 21 "), std::string::npos);
  // This board's caller of that name, not the other board's.
  EXPECT_NE(first.find("Your place: 57, 10 money"), std::string::npos);
  // Player 3 is already on the first page, so no line for the own place is added.
  EXPECT_EQ(LeagueScreenText(table, 0, "Player 3").find("Your place"), std::string::npos);
}

TEST(LeagueScreens, BulletinsCarryTheBoardsAndEscapeTheNames) {
  LeagueTable table = Table(2);
  table.places[0].name = "<b>Ann & \"Bo\"";
  std::tm written{};
  // Years count from 1900 and months from zero: 25 December 2026.
  written.tm_year = 126;
  written.tm_mon = 11;
  written.tm_mday = 25;
  const std::string html = LeagueHtmlBulletinText(table, written);
  EXPECT_NE(html.find("&lt;b&gt;Ann &amp; &quot;Bo&quot;"), std::string::npos);
  EXPECT_EQ(html.find("<b>Ann"), std::string::npos);
  const std::string json = LeagueJsonBulletinText(table, written);
  // JSON needs the quotes escaped but leaves < and & alone, unlike the HTML above.
  EXPECT_NE(json.find("{\"rank\": 1, \"name\": \"<b>Ann & \\\"Bo\\\"\", \"board\": \"Alpha\", \"money\": 99999}"),
            std::string::npos)
      << json;
  EXPECT_NE(LeaguePlainBulletinText(table).find("Dice League - December 2026"), std::string::npos);
  EXPECT_NE(LeagueAnsiBulletinText(table).find("Bravo"), std::string::npos);
}

}  // namespace
}  // namespace standings
