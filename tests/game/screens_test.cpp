// The four full screens: their encoding, and their texts and frames where they belong.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/show_screen.h"
#include "doorkit/cp437.h"
#include "game/game_screens.h"
#include "support/screen_checks.h"
#include "support/door_fixture.h"

namespace {

using testing_support::ShowsText;

// Text-mode attributes: the high digit is the background (7, light grey), the low digit the text
// colour. 0x74 is thus red on grey, and the dice's 0x1F and 0x4F are bright white on blue and on
// red.
constexpr unsigned char kBlack = 0x70, kBlue = 0x71, kRed = 0x74, kWhite = 0x7F;
// Screen cells hold CP437 bytes, one to a column. The same characters in UTF-8 take two or three
// bytes and would never match a row cell by cell.
constexpr auto kTopLeft = cp437::Text("┌");
constexpr auto kBottomRight = cp437::Text("┘");
constexpr auto kOpen = cp437::Text("» ");
constexpr auto kClose = cp437::Text("«");
constexpr auto kBetMark = cp437::Text("»");

using testing_support::Expect;
using testing_support::ScreenCase;

// Spot checks, each a row and column counted from 1, a text and its one attribute. The frame
// corners fix both place and relief: white top left with black bottom right looks raised, the
// reverse sunken, as with the title's first die, raised from (3, 2) to (9, 16) around a sunken
// frame from (4, 4) to (8, 14). Prompts are checked in parts that must adjoin: the opening mark at
// column 25 takes two cells, the 29 characters from 27 end at 55, and the closing mark stands at
// 56.
const ScreenCase kScreens[] = {
    {"Title",
     game::TitleScreen,
     {
         {6, 32, "Cubeclimber v1.00", kBlue},
         {11, 25, game::kMakerLine, kBlack},
         {12, 22, game::kAuthorLine, kBlack},
         {19, 28, "Press Any Key To Continue", kRed},
         // The four dice: blue top left and bottom right, red the other two.
         {5, 6, " *   * ", 0x1F},
         {7, 6, " *   * ", 0x1F},
         {5, 68, " *   * ", 0x4F},
         {17, 6, " *   * ", 0x4F},
         {19, 68, " *   * ", 0x1F},
         {3, 2, kTopLeft, kWhite},
         {9, 16, kBottomRight, kBlack},
         {4, 4, kTopLeft, kBlack},
         {8, 14, kBottomRight, kWhite},
         {3, 26, kTopLeft, kWhite},
         {17, 22, kTopLeft, kWhite},
         {20, 55, kBottomRight, kWhite},
         {1, 1, " ", 0x07},
         {22, 1, " ", 0x07},
     }},
    {"LeagueTitle",
     game::LeagueTitleScreen,
     {
         {6, 32, "Cubeclimber v1.00", kBlue},
         {19, 27, "L: League, Other Key: Play", kRed},
         {17, 22, kTopLeft, kWhite},
         {20, 55, kBottomRight, kWhite},
     }},
    {"Board",
     game::BoardScreen,
     {
         {4, 7, "Cubeclimber  v1.00", kBlack},
         {19, 28, "Bet Money :", kRed},
         {22, 33, kBetMark, kBlack},
         {19, 54, "Bets Won    :", kBlue},
         {20, 54, "Bets Lost   :", kRed},
         {21, 54, "Games Left  :", kBlue},
         {22, 54, "Total Money :", kRed},
         {1, 1, kTopLeft, kWhite},
         {1, 33, kTopLeft, kWhite},
         {2, 35, kTopLeft, kBlack},
         {6, 45, kBottomRight, kWhite},
         {7, 79, kBottomRight, kBlack},
         {8, 2, kTopLeft, kBlack},
         {12, 12, kBottomRight, kWhite},
         {13, 67, kTopLeft, kBlack},
         {17, 77, kBottomRight, kWhite},
         {18, 1, kTopLeft, kWhite},
         {23, 22, kBottomRight, kBlack},
         {21, 31, kTopLeft, kBlack},
         {23, 43, kBottomRight, kWhite},
         {23, 79, kBottomRight, kBlack},
         {10, 3, "         ", kBlack},
         {24, 1, " ", 0x07},
     }},
    {"FirstHelp",
     game::FirstHelpScreen,
     {
         {1, 2, kTopLeft, kBlack},
         {23, 78, kBottomRight, kWhite},
         {4, 7, "Cubeclimber  v1.00", kBlack},
         {8, 7, "Cubeclimber is a simple dice betting game.  There have been many", kBlue},
         {9, 4, "variations of this game with different names.  It seems to be a popular", kBlue},
         {10, 4, "game so I decided to try my hand at it.  This is what I came out with.", kBlue},
         {11, 7, "Game play is simple.  A player bets money and tries to guess if the", kBlue},
         {12, 4, "next die will be higher or lower.  If the player answers correctly, their", kBlue},
         {13, 4, "money is increased by the amount they have bet.  If the player answers", kBlue},
         {14, 4, "incorrectly, their money is decreased by the amount they have bet.", kBlue},
         {15, 7, "Each player is given a certain amount of games per day.  If a player", kBlue},
         {16, 4, "looses all their money during a game, that game is over with!  If a", kBlue},
         {17, 4, "player is able to make it through the game, their total money is", kBlue},
         {18, 4, "increased.", kBlue},
         {19, 7, "Scores are saved through out the month and previous 12 months.", kBlue},
         {20, 4, "Good Luck and Have Fun!", kBlue},
         {22, 25, kOpen, kBlack},
         {22, 27, "Press Any Key To Continue... ", kRed},
         {22, 56, kClose, kBlack},
     }},
    {"SecondHelp",
     game::SecondHelpScreen,
     {
         {1, 2, kTopLeft, kBlack},
         {4, 7, "Cubeclimber  v1.00", kBlack},
         {8, 25, kTopLeft, kWhite},
         {9, 28, "Keys During Game Play", kBlue},
         {12, 28, "Q     - Quit to BBS", kBlue},
         {13, 28, "H     - Help", kBlue},
         {14, 28, "A     - Bet All Of Your Money", kBlue},
         {15, 25, "<Enter>  - Repeat Last Bet", kBlue},
         {17, 8, "A bonus is given if you bet all of your money on each bet during a", kBlue},
         {18, 5, "game and win all bets!  But, be careful, you can loose alot of games", kBlue},
         {19, 5, "just trying for the bonus.", kBlue},
         {22, 19, kOpen, kBlack},
         {22, 21, "Press Any Key To Return To Cubeclimber ", kRed},
         {22, 60, kClose, kBlack},
     }},
};

// One instance for each entry of kScreens, so a failing screen is reported by its own name.
class ScreensTest : public testing_support::DoorFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreensTest, TextsAndFramesInPlace) {
  common::ShowScreen(std::nullopt, GetParam().screen(), std::nullopt);
  const doorkit::Screen screen = CallerScreen();
  // EXPECT rather than ASSERT, so one run lists all the misplaced texts of a screen.
  for (const Expect& e : GetParam().expects) EXPECT_TRUE(ShowsText(screen, e.row, e.column, e.text, e.attribute));
  // The table covers only some cells; this compares the caller's whole screen with the local one.
  EXPECT_EQ(screen, LocalScreen());
}

// Line wrap on, black background and a clear screen, then rows ended by CR LF with no escape
// sequence but colour changes, and no row reaching column 80.
TEST_P(ScreensTest, EncodedAsLinesWithColourChangesOnly) {
  const std::string_view bytes = GetParam().screen();
  // The background is set before the clear because many terminals fill erased cells with the
  // current background colour.
  const std::string_view start = "\x1b[?7h\x1b[40m\x1b[2J";
  // Must hold before the scan, which starts behind these bytes and would reject the first and last
  // of the three sequences, as they do not end in "m".
  ASSERT_EQ(bytes.substr(0, start.size()), start);
  // `column` is where the next character will stand, `rows` the number of rows already ended.
  int column = 1, rows = 0;
  for (std::size_t i = start.size(); i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b') {
      ASSERT_EQ(bytes[i + 1], '[') << "at byte " << i;
      // Steps over the parameters to the final byte: in ESC[1;37m, j passes "1;37" and stops at
      // the "m". The cast is needed because isdigit is undefined for negative values, which CP437
      // bytes above 127 can be as plain char.
      std::size_t j = i + 2;
      while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) ++j;
      // A sequence cut off by the end of the data fails here, before bytes[j] is read.
      ASSERT_LT(j, bytes.size());
      ASSERT_EQ(bytes[j], 'm') << "at byte " << i;
      // The loop's own increment then moves past the "m". The column stays, as a colour change
      // takes no cell.
      i = j;
    } else if (c == '\r') {
      ASSERT_EQ(bytes[i + 1], '\n') << "at byte " << i;
      // Skips the LF, so an LF that reaches the last branch is one without its CR and fails there
      // as a control byte.
      ++i;
      ++rows;
      column = 1;
    } else {
      // Unsigned, or the frame characters above 127 would count as negative where char is signed.
      ASSERT_GE(static_cast<unsigned char>(c), 32) << "control byte at " << i;
      // Checked before the step, so 79 is the last column a character may take. With line wrap on,
      // one in column 80 can move the cursor down by itself, and the CR LF after it would then
      // leave an empty row.
      ASSERT_LT(column, 80) << "row " << rows + 1;
      ++column;
    }
  }
  // The CR LF after row 23 puts the cursor on row 24, so even a terminal of 24 rows does not
  // scroll.
  EXPECT_LE(rows, 23);
  // Only a CR LF sets the column back to 1, so characters left after the last one would show here;
  // a closing colour change would not.
  EXPECT_EQ(column, 1) << "the last row ends with CR LF";
}

// The screen's name becomes part of the test's name, so names in kScreens must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ScreensTest, ::testing::ValuesIn(kScreens),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
