// Each screen is a description of frames and texts on a grey panel, encoded once on first use.
#include "game/game_screens.h"

#include <string>

#include "common/colours.h"
#include "common/screen_canvas.h"
#include "common/six_die.h"
#include "doorkit/cp437.h"
#include "game/die_faces.h"

namespace game {
namespace {

using common::Attr;
using common::Frame;
using common::ScreenCanvas;

// All three share the panel's grey as background, so text laid on the filled panel changes just
// the colour of its letters.
constexpr unsigned char kBlackText = Attr(common::kBlack, common::kGrey);
constexpr unsigned char kBlueText = Attr(common::kBlue, common::kGrey);
constexpr unsigned char kRedText = Attr(common::kRed, common::kGrey);

// Last step of each drawing here. BlendSpaces works on the canvas and so has to run before ToAnsi
// turns it into bytes. lastRow is the lowest row the drawing uses: 21 for the title, 23 for the
// board and the help screens.
std::string Encode(ScreenCanvas& canvas, int lastRow) {
  canvas.BlendSpaces(lastRow);
  return canvas.ToAnsi(lastRow);
}

// The text is a view, so its characters must outlive the PlaceTexts call; the string literals used
// here do.
struct PlacedText {
  int row;
  int column;
  std::string_view text;
};

void PlaceTexts(ScreenCanvas& canvas, std::initializer_list<PlacedText> texts, unsigned char attribute) {
  for (const PlacedText& t : texts) canvas.Text(t.row, t.column, t.text, attribute);
}

// "» " and "«" in black around a red prompt.
void PressKeyLine(ScreenCanvas& canvas, int row, int column, std::string_view prompt) {
  // In code page 437 the quote mark is one byte and one column, so the mark and its space take two
  // columns and the prompt starts at column + 2.
  static constexpr auto kOpen = cp437::Text("» ");
  static constexpr auto kClose = cp437::Text("«");
  canvas.Text(row, column, kOpen, kBlackText);
  canvas.Text(row, column + 2, prompt, kRedText);
  // The prompt's byte count stands for its width, which holds for plain ASCII. On the first help
  // screen column is 25, the prompt starts at 27 and has 29 characters, so the closing mark lands
  // on 56.
  canvas.Text(row, column + 2 + static_cast<int>(prompt.size()), kClose, kBlackText);
}

// The name box of the board and the help screens: a sunken frame and a raised one inside it.
void NameBox(ScreenCanvas& canvas) {
  canvas.Box(2, 4, 6, 27, Frame::kSunken);
  canvas.Box(3, 5, 5, 26, Frame::kRaised);
  canvas.Text(4, 7, "Cubeclimber  v1.00", kBlackText);
}

// Both title screens come from here and differ in the prompt alone. The panel covers rows 2 to 21,
// so row 1 stays as a new canvas has it.
std::string DrawTitle(bool offerLeague) {
  ScreenCanvas canvas;
  canvas.Fill(2, 1, 21, 79, kBlackText);
  common::DrawSixDie(canvas, 3, 2, common::kBlue);
  common::DrawSixDie(canvas, 3, 64, common::kRed);
  common::DrawSixDie(canvas, 15, 2, common::kRed);
  common::DrawSixDie(canvas, 15, 64, common::kBlue);
  canvas.Box(3, 26, 9, 54, Frame::kRaised);
  canvas.Box(4, 29, 8, 51, Frame::kSunken);
  canvas.Box(5, 30, 7, 50, Frame::kRaised);
  canvas.Text(6, 32, "Cubeclimber v1.00", kBlueText);
  // Gives the 1-based column that centres a text on 80 columns, an odd spare column going to the
  // right: 31 characters leave 49 spare, 24 of them on the left, so the text starts at 25.
  const auto centred = [](std::string_view text) { return 1 + (80 - static_cast<int>(text.size())) / 2; };
  canvas.Text(11, centred(kMakerLine), kMakerLine, kBlackText);
  canvas.Text(12, centred(kAuthorLine), kAuthorLine, kBlackText);
  canvas.Box(17, 22, 21, 58, Frame::kRaised);
  canvas.Box(18, 25, 20, 55, Frame::kSunken);
  // The prompts have 26 and 25 characters; starting at 27 and 28, both end at column 52, inside
  // the frame.
  if (offerLeague) canvas.Text(19, 27, "L: League, Other Key: Play", kRedText);
  else canvas.Text(19, 28, "Press Any Key To Continue", kRedText);
  return Encode(canvas, 21);
}

// Draws the fixed parts of the board; amounts and counts are not in it and have to be written
// after it is shown. The frame at rows 18 to 23, columns 1 to 22, encloses the area ShowPrompt
// writes on, so the two must move together.
std::string DrawBoard() {
  ScreenCanvas canvas;
  canvas.Fill(1, 1, 23, 79, kBlackText);
  canvas.Box(1, 1, 7, 30, Frame::kRaised);
  NameBox(canvas);
  // Each slot's sunken frame surrounds its face with one column and one row to spare; the top
  // three slots stand in raised frames of their own.
  for (int slot = 1; slot <= kDieSlots; ++slot) {
    const DieSlot& s = kDieSlotPositions[static_cast<std::size_t>(slot - 1)];
    if (slot >= kFirstRedSlot) canvas.Box(s.top - 2, s.left - 4, s.top + 4, s.left + 10, Frame::kRaised);
    canvas.Box(s.top - 1, s.left - 2, s.top + 3, s.left + 8, Frame::kSunken);
  }
  canvas.Box(18, 1, 23, 22, Frame::kRaised);
  canvas.Box(18, 26, 20, 48, Frame::kRaised);
  canvas.Text(19, 28, "Bet Money :", kRedText);
  canvas.Box(21, 31, 23, 43, Frame::kSunken);
  canvas.Text(22, 33, cp437::Text("»"), kBlackText);
  canvas.Box(18, 52, 23, 79, Frame::kRaised);
  // Each label is padded to 13 characters, so the colons line up in column 66 and columns 67 to 78
  // stay free before the frame.
  PlaceTexts(canvas, {{19, 54, "Bets Won    :"}, {21, 54, "Games Left  :"}}, kBlueText);
  PlaceTexts(canvas, {{20, 54, "Bets Lost   :"}, {22, 54, "Total Money :"}}, kRedText);
  return Encode(canvas, 23);
}

// What both help screens share: the sunken outer frame, the name box and the maker's lines.
ScreenCanvas HelpFrame() {
  ScreenCanvas canvas;
  canvas.Fill(1, 2, 23, 78, kBlackText);
  canvas.Box(1, 2, 23, 78, Frame::kSunken);
  NameBox(canvas);
  canvas.Text(3, 34, kMakerLine, kBlackText);
  canvas.Text(5, 34, kAuthorLine, kBlackText);
  return canvas;
}

std::string DrawFirstHelp() {
  ScreenCanvas canvas = HelpFrame();
  // Nothing wraps these lines: from column 4 a text has 74 columns before the frame at 78. Column
  // 7 opens a paragraph.
  PlaceTexts(canvas,
             {
                 {8, 7, "Cubeclimber is a simple dice betting game.  There have been many"},
                 {9, 4, "variations of this game with different names.  It seems to be a popular"},
                 {10, 4, "game so I decided to try my hand at it.  This is what I came out with."},
                 {11, 7, "Game play is simple.  A player bets money and tries to guess if the"},
                 {12, 4, "next die will be higher or lower.  If the player answers correctly, their"},
                 {13, 4, "money is increased by the amount they have bet.  If the player answers"},
                 {14, 4, "incorrectly, their money is decreased by the amount they have bet."},
                 {15, 7, "Each player is given a certain amount of games per day.  If a player"},
                 {16, 4, "looses all their money during a game, that game is over with!  If a"},
                 {17, 4, "player is able to make it through the game, their total money is"},
                 {18, 4, "increased."},
                 {19, 7, "Scores are saved through out the month and previous 12 months."},
                 {20, 4, "Good Luck and Have Fun!"},
             },
             kBlueText);
  PressKeyLine(canvas, 22, 25, "Press Any Key To Continue... ");
  return Encode(canvas, 23);
}

std::string DrawSecondHelp() {
  ScreenCanvas canvas = HelpFrame();
  canvas.Box(8, 25, 10, 51, Frame::kRaised);
  // The Enter line starts three columns further left because its key name is longer; its dash
  // still falls in column 34 like the others.
  PlaceTexts(canvas,
             {
                 {9, 28, "Keys During Game Play"},
                 {12, 28, "Q     - Quit to BBS"},
                 {13, 28, "H     - Help"},
                 {14, 28, "A     - Bet All Of Your Money"},
                 {15, 25, "<Enter>  - Repeat Last Bet"},
                 {17, 8, "A bonus is given if you bet all of your money on each bet during a"},
                 {18, 5, "game and win all bets!  But, be careful, you can loose alot of games"},
                 {19, 5, "just trying for the bonus."},
             },
             kBlueText);
  PressKeyLine(canvas, 22, 19, "Press Any Key To Return To Cubeclimber ");
  return Encode(canvas, 23);
}

}  // namespace

// The static local is built by the first call and then kept, so the returned view stays valid
// after the call and later calls draw nothing.
std::string_view TitleScreen() {
  static const std::string screen = DrawTitle(false);
  return screen;
}

std::string_view LeagueTitleScreen() {
  static const std::string screen = DrawTitle(true);
  return screen;
}

std::string_view BoardScreen() {
  static const std::string screen = DrawBoard();
  return screen;
}

std::string_view FirstHelpScreen() {
  static const std::string screen = DrawFirstHelp();
  return screen;
}

std::string_view SecondHelpScreen() {
  static const std::string screen = DrawSecondHelp();
  return screen;
}

}  // namespace game
