/*
 * Checks how amounts of money are ranked and printed. Each test fills a fresh StandingsTable
 * through AddStanding and compares what StandingLine gives, with places counted from 1. A filled
 * line is the name in thirty columns, seven spaces and the amount right-aligned in ten; an empty
 * place gives just the seven spaces.
 */
#include "standings/standings_table.h"

#include <gtest/gtest.h>

namespace standings {
namespace {

// An amount right-aligned in ten columns.
std::string Money(unsigned money) {
  const std::string digits = std::to_string(money);
  // The unsigned subtraction needs at most ten digits, which any 32-bit amount keeps to.
  return std::string(10 - digits.size(), ' ') + digits;
}

TEST(StandingsTable, KeepsTheTenHighestInOrder) {
  StandingsTable table;
  // Twelve amounts for ten places: 100 and 200 must drop out.
  for (uint32_t money : {300u, 100u, 1200u, 700u, 500u, 900u, 200u, 1100u, 800u, 400u, 1000u, 600u})
    AddStanding(table, money, "P" + std::to_string(money));
  EXPECT_EQ(table.places[0], "      1200P1200" + std::string(25, ' '));
  // Column 37 (30 + 7) starts the amount; place 10 expects 1300 - 1000 = 300.
  for (int place = 1; place <= 10; ++place)
    EXPECT_EQ(StandingLine(table, place).substr(37), Money(1300u - 100u * static_cast<unsigned>(place))) << place;
  EXPECT_EQ(StandingLine(table, 1), "P1200" + std::string(25, ' ') + "       " + "      1200");
}

TEST(StandingsTable, LinesOfEmptyLongAndUnsafeNames) {
  StandingsTable table;
  EXPECT_EQ(StandingLine(table, 1), "       ");
  AddStanding(table, 4000000000u, std::string("Eve\x1b[2J\x07") + "\x7f");
  AddStanding(table, 5, "A Name Of More Than Thirty Characters");
  EXPECT_EQ(StandingLine(table, 1), "Eve?[2J??" + std::string(21, ' ') + "       4000000000");
  EXPECT_EQ(StandingLine(table, 2), "A Name Of More Than Thirty Cha" "       " "         5");
  EXPECT_EQ(StandingLine(table, 3), "       ");
}

TEST(StandingsTable, EqualAmountsKeepTheirOrderAndAPlayerWithNothingBeatsAnEmptyPlace) {
  StandingsTable table;
  AddStanding(table, 0, "First");
  AddStanding(table, 50, "Second");
  AddStanding(table, 50, "Third");
  EXPECT_EQ(StandingLine(table, 1).substr(0, 6), "Second");
  EXPECT_EQ(StandingLine(table, 2).substr(0, 5), "Third");
  EXPECT_EQ(StandingLine(table, 3).substr(0, 5), "First");
  EXPECT_EQ(StandingLine(table, 4), "       ");
}

}  // namespace
}  // namespace standings
