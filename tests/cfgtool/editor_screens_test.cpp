// The module's three screens and the values on the menu, at their places and in their colours.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfgtool/editor_screens.h"
#include "cfgtool/editor_settings.h"
#include "cfgtool/menu.h"
#include "common/show_screen.h"
#include "doorkit/cp437.h"
#include "support/door_fixture.h"
#include "support/screen_checks.h"

namespace {

using testing_support::ShowsText;
using testing_support::TextAt;

// Text-mode colour bytes: the low four bits are the foreground, the next three the background, and
// the top bit makes the character blink. The background is light grey (7) throughout, so 0x74 is
// red on grey, and 0x74 + 0x80 = 0xF4 is the same red blinking.
constexpr unsigned char kBlack = 0x70, kDarkGrey = 0x78, kBlue = 0x71, kRed = 0x74, kWhite = 0x7F;
constexpr unsigned char kBrightBlue = 0x79, kBlinkingRed = 0xF4, kBlinkingBlue = 0xF1;
constexpr auto kTopLeft = cp437::Text("┌");
constexpr auto kBottomRight = cp437::Text("┘");
constexpr auto kArrow = cp437::Text("»");
constexpr auto kLine = cp437::Text("─");
constexpr auto kVertical = cp437::Text("│");

using testing_support::Expect;
using testing_support::ScreenCase;

// Each entry has a name, the function that gives the screen, and the texts to find there: row and
// column (both from 1), text, attribute. Frames are sampled at their corners. An outer frame is
// white at the upper left and black at the lower right, an inner one the other way round, so a
// frame that is shifted, resized or shaded wrongly fails. The stars have backgrounds of their own:
// 0x1F is white on blue, 0x4F white on red.
const ScreenCase kScreens[] = {
    {"Title",
     cfgtool::TitleScreen,
     {
         {1, 2, kTopLeft, kWhite},
         {7, 16, kBottomRight, kBlack},
         {3, 7, "*", 0x1F},
         {5, 11, "*", 0x1F},
         {3, 69, "*", 0x4F},
         {5, 73, "*", 0x4F},
         {1, 26, kTopLeft, kWhite},
         {2, 29, kTopLeft, kBlack},
         {6, 51, kBottomRight, kWhite},
         {4, 32, "Cubeclimber v1.00", kBlue},
         {11, 1, kTopLeft, kWhite},
         {18, 79, kBottomRight, kBlack},
         {12, 9, kTopLeft, kWhite},     // C, top row
         {13, 9, kVertical, kBrightBlue},
         {14, 71, kBottomRight, kBlue},  // N, bottom row, the word's last column
         {15, 26, kTopLeft, kWhite},     // M
         {17, 55, kLine, kBlue},         // E
         {19, 25, kTopLeft, kWhite},
         {21, 56, kBottomRight, kBlack},
         {20, 27, "Press Any Key To Continue...", kRed},
         {9, 40, " ", kBlack},
     }},
    {"Menu",
     cfgtool::MenuScreen,
     {
         {1, 1, kTopLeft, kWhite},
         {2, 2, kTopLeft, kBlack},
         {3, 4, "Cubeclimber v1.00", kBlack},
         {3, 57, "Configuration Module", kBlack},
         {6, 1, kTopLeft, kWhite},
         {23, 79, kBottomRight, kBlack},
         {7, 3, "A.", kDarkGrey},   {7, 6, "BBS Directory", kBlue},         {7, 27, kArrow, kBlack},
         {9, 3, "B.", kDarkGrey},   {9, 6, "Sysop Name", kRed},             {9, 27, kArrow, kBlack},
         {10, 3, "C.", kDarkGrey},  {10, 6, "BBS Name", kRed},              {10, 27, kArrow, kBlack},
         {12, 3, "D.", kDarkGrey},  {12, 6, "Games Per Day", kBlue},        {12, 27, kArrow, kBlack},
         {14, 3, "E.", kDarkGrey},  {14, 6, "Locked BPS Port Rate", kRed},  {14, 27, kArrow, kBlack},
         {15, 3, "F.", kDarkGrey},  {15, 6, "Com Port", kRed},              {15, 27, kArrow, kBlack},
         {17, 3, "G.", kDarkGrey},  {17, 6, "ANSI Bulletin", kBlue},        {17, 27, kArrow, kBlack},
         {18, 3, "H.", kDarkGrey},  {18, 6, "ASCII Bulletin", kBlue},       {18, 27, kArrow, kBlack},
         {12, 45, "I.", kDarkGrey}, {12, 48, "Node", kBlue},                {12, 68, kArrow, kBlack},
         {14, 45, "J.", kDarkGrey}, {14, 48, "Maximum Door Time", kRed},    {14, 68, kArrow, kBlack},
         {15, 45, "K.", kDarkGrey}, {15, 48, "Inactivity Time Out", kRed},  {15, 68, kArrow, kBlack},
         {20, 3, kLine, kBlack},
         {20, 77, kLine, kBlack},
     }},
    {"Notice",
     cfgtool::NoticeScreen,
     {
         {1, 31, kTopLeft, kWhite},
         {3, 46, kBottomRight, kBlack},
         {2, 33, "Important!!!", kBlinkingRed},
         {4, 1, kTopLeft, kWhite},
         {12, 79, kBottomRight, kBlack},
         {6, 6, "You ", kBlue},
         {6, 10, "MUST", kBlinkingBlue},
         {6, 15, "edit this batch file to run your BBS after the game exits!", kBlue},
         {7, 6, "You also should be sure that it changes to the correct directory to", kBlue},
         {8, 6, "run the game!  Its is important that you use this batch file!", kBlue},
         {10, 6, "For more options such as non-standard Com Ports, type CUBECLMB /? and", kBlue},
         {11, 6, "then add the other options to the batch file.", kBlue},
         {13, 24, kTopLeft, kWhite},
         {15, 55, kBottomRight, kBlack},
         {14, 26, "Press Any Key To Continue...", kRed},
     }},
};

class EditorScreensTest : public testing_support::DoorFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EditorScreensTest, TextsAndFramesInPlace) {
  common::ShowScreen(std::nullopt, GetParam().screen(), std::nullopt);
  const doorkit::Screen screen = CallerScreen();
  for (const Expect& e : GetParam().expects) EXPECT_TRUE(ShowsText(screen, e.row, e.column, e.text, e.attribute));
  // Whole screens are compared, so a difference in a cell that the table does not list is found
  // too, and the local display needs no table of its own.
  EXPECT_EQ(screen, LocalScreen());
}

// The entry's name ends the test's name, as in
// Screens/EditorScreensTest.TextsAndFramesInPlace/Menu. GoogleTest wants it unique and made of
// letters, digits or underscores, so a new entry cannot have a blank in its name.
INSTANTIATE_TEST_SUITE_P(Screens, EditorScreensTest, ::testing::ValuesIn(kScreens),
                         [](const auto& param) { return std::string(param.param.name); });

class MenuValuesTest : public testing_support::DoorFixture {};

// Values start two columns after the arrow, at 29 on the left and 70 on the right, and take the
// colour of their label.
TEST_F(MenuValuesTest, EachValueStandsInItsColourAndStaysInsideTheFrame) {
  cfgtool::EditorSettings s;
  s.bbsDir = "/srv/bbs/node1";
  s.sysopName = std::string(61, 'n');  // longer than the column: cut at column 78
  // A setting has to appear as plain text: the backticks stay, and the escape character comes out
  // as a question mark, so the clear-screen sequence is shown and not carried out.
  s.systemName = "Cube `red` \x1b[2J BBS";
  s.gamesPerDay = "7";
  s.lockedBps = "38400";
  s.comPort = "1";
  s.ansiBulletin = "top.ans";
  s.asciiBulletin = "top.";
  s.node = "123456789";
  s.maxDoorTime = "60";
  s.inactivityTimeout = "180";
  cfgtool::ShowMenu(s);
  const doorkit::Screen screen = CallerScreen();
  // Trailing blanks check that the cells after a short value are empty and in its colour. The name
  // is expected at 50 characters because columns 29 to 78 hold just that many; the nine digits of
  // the node fill 70 to 78 exactly.
  const Expect values[] = {
      {7, 29, "/srv/bbs/node1", kBlue},
      {9, 29, std::string_view(s.sysopName.c_str(), 50), kRed},
      {10, 29, "Cube `red` ?[2J BBS", kRed},
      {12, 29, "7 ", kBlue},
      {14, 29, "38400    ", kRed},
      {15, 29, "1        ", kRed},
      {17, 29, "top.ans", kBlue},
      {18, 29, "top.", kBlue},
      {12, 70, "123456789", kBlue},
      {14, 70, "60      ", kRed},
      {15, 70, "180     ", kRed},
  };
  for (const Expect& e : values) EXPECT_TRUE(ShowsText(screen, e.row, e.column, e.text, e.attribute));
  EXPECT_EQ(TextAt(screen, 9, 79, 1), kVertical.view());
  // On a screen of 80 columns an uncut name of 61 characters would run on to column 9 of this row
  // and write over the border.
  EXPECT_EQ(TextAt(screen, 10, 1, 1), kVertical.view());
}

}  // namespace
