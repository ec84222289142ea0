// The game board's changing parts: value fields, die faces, pop-up boxes and the clearing of
// the dice between games.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "common/show_screen.h"
#include "doorkit/cp437.h"
#include "game/bet_checks.h"
#include "game/bet_entry.h"
#include "game/board_fields.h"
#include "game/die_faces.h"
#include "game/game_screens.h"
#include "game/game_state.h"
#include "game/popup_box.h"
#include "game/prompt_area.h"
#include "game_fixture.h"
#include "support/screen_checks.h"
#include "standings/standings.h"

namespace {

using game::Popup;
using testing_support::SameCells;
using testing_support::ShowsText;
using testing_support::TextAt;

class BoardTest : public game_testing::GameFixture {
 protected:
  // The base fixture has to be ready before the board is drawn, and the snapshot has to be taken
  // before a test draws over it.
  void SetUp() override {
    GameFixture::SetUp();
    common::ShowScreen(std::nullopt, game::BoardScreen(), std::nullopt);
    board_ = CallerScreen();
  }
  // The untouched board as the caller sees it, used as the reference for checking that a box, a
  // die or a help screen left nothing behind.
  doorkit::Screen board_;
};

struct FieldCase {
  const char* name;
  // A std::function because some setters capture the player record by reference, which a plain
  // function pointer such as show can't hold.
  std::function<void(int32_t)> set;
  void (*show)();
  int32_t wide;  // shown first, then 250 over it
  int row, column;
  // Includes the trailing blanks that must wipe the wider value: 1638400 has seven digits, so 250
  // needs at least four blanks after it.
  const char* shown;
  unsigned char attribute;
};

TEST_F(BoardTest, ValueFieldsPrintOverThePreviousValue) {
  auto& player = standings::currentPlayer;
  const FieldCase cases[] = {
      {"betMoney", [](int32_t v) { game::gameState.betMoney = v; }, game::ShowBetMoney, 1638400, 19, 40, "250     ", 0x74},
      {"betsWon", [&](int32_t v) { player.betsWon = static_cast<int16_t>(v); }, game::ShowBetsWon, 9999, 19, 68, "250 ", 0x74},
      {"betsLost", [&](int32_t v) { player.betsLost = static_cast<int16_t>(v); }, game::ShowBetsLost, 9999, 20, 68, "250 ", 0x71},
      {"gamesLeft", [&](int32_t v) { player.gamesLeft = static_cast<int16_t>(v); }, game::ShowGamesLeft, 32767, 21, 68,
       "250     ", 0x71},
      {"totalMoney", [&](int32_t v) { player.totalMoney = v; }, game::ShowTotalMoney, 2138400, 22, 68, "250       ", 0x71},
  };
  // The screen is read only after the second value, so digits left over from the wide one show up
  // as a mismatch in the blanks.
  for (const FieldCase& c : cases) {
    c.set(c.wide);
    c.show();
    c.set(250);
    c.show();
    EXPECT_TRUE(ShowsText(CallerScreen(), c.row, c.column, c.shown, c.attribute)) << c.name;
  }
}

TEST_F(BoardTest, PromptAreaForTheBetAndTheGuess) {
  struct Line {
    int row, column;
    const char* text;
    unsigned char attribute;
  };
  game::ShowPrompt(game::kBetPrompt);
  const doorkit::Screen bet = CallerScreen();
  for (const Line& l : {Line{19, 2, " Enter Your Bet    ", 0x71}, Line{20, 2, "                   ", 0x71},
                        Line{21, 2, " Press Q To Quit   ", 0x71}, Line{22, 2, " Press H For Help  ", 0x71}})
    EXPECT_TRUE(ShowsText(bet, l.row, l.column, l.text, l.attribute));
  // Drawn straight over the bet prompt with no clearing between, so each line must cover the same
  // 19 columns, 2 to 20. The line for H is checked in three pieces because the letter alone is
  // bright: 6 cells, 1 cell and 12 cells.
  game::ShowPrompt(game::kGuessPrompt);
  const doorkit::Screen guess = CallerScreen();
  for (const Line& l : {Line{19, 2, " Next Die Will Be: ", 0x71}, Line{20, 2, "                   ", 0x71},
                        Line{21, 2, "     (", 0x71}, Line{21, 8, "H", 0x79}, Line{21, 9, ")igher      ", 0x71},
                        Line{22, 2, "     (", 0x71}, Line{22, 8, "L", 0x79}, Line{22, 9, ")ower       ", 0x71}})
    EXPECT_TRUE(ShowsText(guess, l.row, l.column, l.text, l.attribute));
}

TEST_F(BoardTest, BetFieldShowsWhatTheEntryTook) {
  struct BetFieldCase {
    const char* keys;
    const char* shown;
  };
  // One entry after another; a space answers a box. Enter repeats a bet typed with leading
  // zeros as the number alone.
  for (const BetFieldCase& c : {BetFieldCase{"007\r", "007    "}, BetFieldCase{"\r", "7      "},
                                BetFieldCase{"a", "100    "}, BetFieldCase{"0\r ", "       "},
                                BetFieldCase{"1234567\r ", "1234567"}}) {
    // The bet carries over from one case to the next, so their order matters: the lone Enter shows
    // 7 only because 007 was entered just before it. The field isn't reset by the test either, so
    // the blanks in each expected text also check that the previous entry was wiped.
    TypeKeys(c.keys);
    EXPECT_EQ(RunSession([] {
                game::ReadBetEntry();
                game::BetPasses();
              }),
              -1);
    EXPECT_TRUE(ShowsText(CallerScreen(), game::kBetFieldRow, game::kBetFieldColumn, c.shown, 0x78)) << c.keys;
  }
}

// Indexed by die value minus one; each face is three rows of seven cells.
constexpr std::array<std::array<const char*, 3>, 6> kFaces = {{
    {"       ", "   *   ", "       "},
    {"   *   ", "       ", "   *   "},
    {"   *   ", "   *   ", "   *   "},
    {" *   * ", "       ", " *   * "},
    {" *   * ", "   *   ", " *   * "},
    {" *   * ", " *   * ", " *   * "},
}};

struct SlotPlace {
  int top, left;
};
// Top left cell of each face, indexed by slot minus one. Slots 1 to 6 lie on row 14, 7 to 12 on
// row 9 and 13 to 15 on row 3.
constexpr std::array<SlotPlace, 15> kSlots = {{
    {14, 4}, {14, 17}, {14, 30}, {14, 43}, {14, 56}, {14, 69}, {9, 4}, {9, 17},
    {9, 30}, {9, 43}, {9, 56}, {9, 69}, {3, 37}, {3, 53}, {3, 69},
}};

TEST_F(BoardTest, EachFaceInEachSlot) {
  // Counting down draws each face over one with more pips, so a pip that isn't erased is caught: 5
  // over 6 must clear the outer pips of the middle row, and 2 over 3 must clear the centre.
  for (int value = 6; value >= 1; --value) {
    for (int slot = 1; slot <= 15; ++slot) {
      game::gameState.currentDie = static_cast<int16_t>(value);
      game::DrawDie(slot);
      const doorkit::Screen screen = CallerScreen();
      const SlotPlace& at = kSlots[static_cast<std::size_t>(slot - 1)];
      for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(ShowsText(screen, at.top + row, at.left, kFaces[static_cast<std::size_t>(value - 1)][row],
                              slot >= 13 ? 0x4F : 0x1F))
            << "value " << value << " slot " << slot;
    }
  }
}

TEST_F(BoardTest, DieOutsideOneToSixDrawsNothing) {
  // The values just outside the valid range at either end.
  for (int16_t value : {int16_t{0}, int16_t{7}}) {
    game::gameState.currentDie = value;
    game::DrawDie(1);
  }
  EXPECT_TRUE(SameCells(CallerScreen(), board_));
}

TEST_F(BoardTest, ClearingTheDiceLeavesFramesAndGreyInteriors) {
  for (int slot = 1; slot <= 15; ++slot) {
    // Spreads all six faces over the slots: slot 1 gets 2, slot 5 gets 6, slot 6 gets 1 and slot
    // 15 gets 4.
    game::gameState.currentDie = static_cast<int16_t>(slot % 6 + 1);
    game::DrawDie(slot);
  }
  game::ClearDice();
  const doorkit::Screen cleared = CallerScreen();
  for (int row = 1; row <= 23; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Every character must match the untouched board. On a blank only the background bits, 0x70,
      // are compared, since a space shows no foreground and its colour may differ after clearing;
      // frame characters must match in the whole attribute.
      const doorkit::Cell& now = cleared.At(row, column);
      const doorkit::Cell& before = board_.At(row, column);
      ASSERT_EQ(now.character, before.character) << row << ", " << column;
      if (now.character == ' ')
        ASSERT_EQ(now.attribute & 0x70, before.attribute & 0x70) << row << ", " << column;
      else
        ASSERT_EQ(now.attribute, before.attribute) << row << ", " << column;
    }
}

struct BoxCase {
  Popup box;
  // lead is the number of blanks between the left edge and the text. The text must reach the right
  // edge exactly: with width 32, column 24 and lead 1, the 29 characters fill columns 26 to 54 and
  // the edge stands at 55.
  int width, column, lead;
  std::string_view line2, line3;
  // Whether the box puts the board back once its key is taken; the two boxes that end a game stay
  // on the screen.
  bool restored;
  const char* key;
};

// The fraction sign is two bytes in UTF-8 but one in CP437, so the converted line fills 29 cells
// like its neighbours. kBoxes refers to it through a string_view, which owns no characters, so it
// must live as long as the table.
constexpr auto kQuarterLine = cp437::Text(" You must bet at least ¼ of  ");
constexpr auto kHalfLine = cp437::Text(" You must bet at least ½ of  ");

const BoxCase kBoxes[] = {
    {Popup::kQuit, 34, 23, 1, "Are You Sure You Want To Quit? ", "        (Y)es    (N)o          ", true, "n"},
    {Popup::kTooMuch, 32, 24, 1, " You don't have that much!!  ", " Press Any Key To Continue.  ", true, " "},
    {Popup::kReEnter, 32, 24, 1, "    Please Re-Enter Bet.     ", " Press Any Key To Continue.  ", true, " "},
    {Popup::kQuarter, 32, 24, 1, kQuarterLine, " your money! Press Any Key.  ", true, " "},
    {Popup::kHalf, 32, 24, 1, kHalfLine, " your money! Press Any Key.  ", true, " "},
    {Popup::kBroke, 32, 24, 1, "       You are broke!        ", " Press Any Key To Continue.  ", true, " "},
    {Popup::kBonus, 38, 22, 1, " You have won the maximum amount!  ", "A Bonus of $500000 has been added! ", true, " "},
    {Popup::kNextGame, 32, 24, 2, "Press Any Key for the Next  ", " Game or Press Q to Quit.   ", false, " "},
    {Popup::kLastGame, 32, 24, 1, "You have played the maximum  ", " number of games for today.  ", false, " "},
};

// The box's four lines: top and left edges black on blue, bottom and right bright blue, the
// texts bright cyan.
void ExpectBox(const doorkit::Screen& s, int width, int column, int lead, std::string_view line2,
               std::string_view line3) {
  // The last column inside the box, not one past it: 24 + 32 - 1 is 55. The edge loop stops before
  // it because the corners are checked on their own.
  const int right = column + width - 1;
  EXPECT_TRUE(ShowsText(s, 10, column, cp437::Text("┌"), 0x10));
  for (int c = column + 1; c < right; ++c) {
    EXPECT_TRUE(ShowsText(s, 10, c, cp437::Text("─"), 0x10));
    EXPECT_TRUE(ShowsText(s, 13, c, cp437::Text("─"), 0x19));
  }
  EXPECT_TRUE(ShowsText(s, 10, right, cp437::Text("┐"), 0x19));
  EXPECT_TRUE(ShowsText(s, 13, column, cp437::Text("└"), 0x10));
  EXPECT_TRUE(ShowsText(s, 13, right, cp437::Text("┘"), 0x19));
  int row = 11;
  for (std::string_view text : {line2, line3}) {
    // The lead blanks carry the left edge's colour, and the bright cyan starts only with the text.
    EXPECT_TRUE(ShowsText(s, row, column, std::string(cp437::Text("│")) + std::string(static_cast<std::size_t>(lead), ' '), 0x10));
    EXPECT_TRUE(ShowsText(s, row, column + 1 + lead, text, 0x1B));
    EXPECT_TRUE(ShowsText(s, row, right, cp437::Text("│"), 0x19));
    ++row;
  }
}

// Names the box in a failure message, where GoogleTest would otherwise print the struct's raw
// bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << "box " << static_cast<int>(c.box); }

class BoxTest : public BoardTest, public ::testing::WithParamInterface<BoxCase> {};

// Runs each box twice: first with its key, to see what it leaves behind, then without one, to read
// the box itself.
TEST_P(BoxTest, DrawnAndTakenAway) {
  const BoxCase& c = GetParam();
  TypeKeys(c.key);
  EXPECT_EQ(RunSession([&] { game::PopupBox(c.box); }), -1);
  const auto same = SameCells(CallerScreen(), board_);
  // Compared with the flag rather than just expected true, so a box that should stay but vanishes
  // fails as well.
  EXPECT_EQ(bool(same), c.restored) << same.message();

  // Without a key the session ends inside the box's wait, so the box stays to be read.
  // The caller's cursor is left below the board, in plain colours.
  common::ShowScreen(std::nullopt, game::BoardScreen(), std::nullopt);
  // The first run used up the typed key, so this one ends in the wait and gives 1 instead of -1.
  EXPECT_EQ(RunSession([&] { game::PopupBox(c.box); }), 1);
  const doorkit::Screen shown = CallerScreen();
  ExpectBox(shown, c.width, c.column, c.lead, c.line2, c.line3);
  EXPECT_EQ(shown.cursorRow, 24);
  EXPECT_EQ(shown.cursorColumn, 1);
  EXPECT_EQ(shown.attribute, 0x07);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTest, ::testing::ValuesIn(kBoxes));

TEST_F(BoardTest, WonBoxStaysThirtyTwoColumnsWide) {
  // One, three and seven digits. The number is padded to seven cells, and a longer amount would
  // make the unsigned 7 - size() below wrap around.
  for (long amount : {1L, 210L, 2138400L}) {
    TypeKeys(" ");
    RunSession([&] { game::PopupBox(Popup::kWon, game::WonText(amount).text); });
    // The won box stays up after its key, so it can still be read here.
    ExpectBox(CallerScreen(), 32, 24, 1, game::WonText(amount).text, " Press Any Key To Continue.  ");
    EXPECT_EQ(TextAt(CallerScreen(), 11, 26, 29), "   You have won: " + std::to_string(amount) +
                                                         std::string(7 - std::to_string(amount).size(), ' ') + "     ");
  }
}

// The games loop puts back what the last box saved: the board under the result box.
TEST_F(BoardTest, NextGameBoxLiesOverTheSavedBoard) {
  // One key for each of the two boxes.
  TypeKeys("  ");
  RunSession([] {
    game::PopupBox(Popup::kWon, game::WonText(150).text);
    game::PopupBox(Popup::kNextGame);
  });
  // A single restore must bring back the bare board. Had the second box saved the screen as it
  // found it, with the won box still showing, the won box would come back instead.
  game::RestoreSavedRectangle();
  EXPECT_TRUE(SameCells(CallerScreen(), board_));
}

TEST_F(BoardTest, HelpScreensGiveTheBoardBack) {
  // h opens the help, x and y page through it, and 6 with Enter is the bet.
  TypeKeys("hxy6\r");
  RunSession([] { game::ReadBetEntry(); });
  const doorkit::Screen after = CallerScreen();
  // Stops at row 17 because the prompt and value fields from row 19 down may change during the
  // entry.
  for (int row = 1; row <= 17; ++row) EXPECT_EQ(after.RowText(row), board_.RowText(row)) << row;
  EXPECT_TRUE(game::gameState.betRejected);
}

}  // namespace
