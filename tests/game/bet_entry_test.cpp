/*
 * Types scripted keys into game::EnterBet and checks which pop-up boxes appear and which bet ends
 * up in gameState.currentBet. Each table row sets the money, the die slot and the previous bet in
 * the shared gameState before its keys are queued and the session runs. A rejected entry makes
 * EnterBet ask again, so a row's keys must answer its boxes and finish with a bet that is taken.
 * Confirmed quitting has its own test, because there the session ends instead of returning a bet.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/bet_entry.h"
#include "game/game_state.h"
#include "game/popup_box.h"
#include "game_fixture.h"

namespace {

using game::Popup;

struct EntryCase {
  const char* name;
  int32_t betMoney;
  // Slot 14 brings in the quarter limit and slot 15 the half limit. With 101 in hand, 25 fails at
  // slot 14 because four times 25 is only 100, while 26 passes; at slot 15, 50 fails and 51
  // passes.
  int16_t dieSlot;
  int32_t previousBet;  // currentBet before the entry
  const char* keys;     // every box takes one key; the last entry is a usable bet
  std::map<Popup, int> boxes;
  int32_t bet;
};

// A space answers each box.
const EntryCase kCases[] = {
    {"FirstKeyEnterWithNoPreviousBet", 100, 2, 0, "\r 5\r", {{Popup::kReEnter, 1}}, 5},
    {"ZeroThenEnter", 100, 2, 0, "0\r 5\r", {{Popup::kReEnter, 1}}, 5},
    {"LeadingZerosIgnored", 100, 2, 0, "007\r", {}, 7},
    {"BackspaceReturnsToFirstKeyState", 100, 2, 0, "3\bA", {}, 100},
    {"BackspaceIgnoredAsFirstKey", 100, 2, 0, "\b5\r", {}, 5},
    {"BackspaceRemovesTheLastDigit", 100, 2, 0, "34\b\r", {}, 3},
    {"EighthDigitRefused", 100, 2, 0, "12345678\r 5\r", {{Popup::kTooMuch, 1}}, 5},
    {"QuarterLimitRejects", 101, 14, 0, "25\r 26\r", {{Popup::kQuarter, 1}}, 26},
    {"HalfLimitRejects", 101, 15, 0, "50\r 51\r", {{Popup::kHalf, 1}}, 51},
    {"QuarterExactlyAccepted", 100, 14, 0, "25\r", {}, 25},
    {"ZeroOnThirteenthBet", 100, 14, 0, "0\r  25\r", {{Popup::kReEnter, 1}, {Popup::kQuarter, 1}}, 25},
    {"ZeroOnFourteenthBet", 100, 15, 0, "\r  50\r", {{Popup::kReEnter, 1}, {Popup::kHalf, 1}}, 50},
    {"BetEqualToTheMoney", 100, 2, 0, "100\r", {}, 100},
    {"OneMoreThanTheMoney", 100, 2, 0, "101\r 9\r", {{Popup::kTooMuch, 1}}, 9},
    {"AllBetsTheMoney", 57, 2, 0, "a", {}, 57},
    {"EnterRepeatsThePreviousBet", 100, 2, 40, "\r", {}, 40},
    {"EnterRepeatsARejectedBet", 100, 2, 0, "500\r \r 9\r", {{Popup::kTooMuch, 2}}, 9},
    {"LineFeedIgnored", 100, 2, 0, "\n4\n\r", {}, 4},
    {"HelpThenBet", 100, 2, 0, "hxy6\r", {}, 6},
    {"QuitDeclined", 100, 2, 0, "qn8\r", {{Popup::kQuit, 1}}, 8},
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class BetEntryTest : public game_testing::GameFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BetEntryTest, BoxesShownAndBetTaken) {
  const EntryCase& c = GetParam();
  game::gameState.betMoney = c.betMoney;
  game::gameState.dieSlot = c.dieSlot;
  game::gameState.currentBet = c.previousBet;
  TypeKeys(c.keys);
  // -1 means EnterBet returned by itself, with the session still running.
  EXPECT_EQ(RunSession([] { game::EnterBet(); }), -1);
  EXPECT_EQ(game::gameState.currentBet, c.bet);
  for (Popup box : {Popup::kQuit, Popup::kTooMuch, Popup::kReEnter, Popup::kQuarter, Popup::kHalf}) {
    // A box the row doesn't list must be shown zero times, so an unexpected box fails the case
    // too.
    const auto expected = c.boxes.contains(box) ? c.boxes.at(box) : 0;
    EXPECT_EQ(TimesShown(box), expected) << "box " << static_cast<int>(box);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BetEntryTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

class QuitTest : public game_testing::GameFixture {};

// Confirming ends the session from inside EnterBet, hence 0 here where a finished entry gives -1.
TEST_F(QuitTest, QuitConfirmedEndsThePlay) {
  TypeKeys("qy  ");  // then a key for the score board and one for the history
  EXPECT_EQ(RunSession([] { game::EnterBet(); }), 0);
  EXPECT_EQ(TimesShown(Popup::kQuit), 1);
}

}  // namespace
