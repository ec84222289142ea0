// Each screen is a description of frames and texts on a grey panel, encoded once on first use.
#include "cfgtool/editor_screens.h"

#include <string>

#include "cfgtool/large_letters.h"
#include "cfgtool/menu_options.h"
#include "common/colours.h"
#include "common/screen_canvas.h"
#include "common/six_die.h"
#include "doorkit/cp437.h"

namespace cfgtool {
namespace {

using common::Attr;
using common::Frame;
using common::ScreenCanvas;

// The panel's attribute doubles as black text on it; the other text colours share its grey
// background, so text leaves no patches on the panel.
constexpr unsigned char kPanel = Attr(common::kBlack, common::kGrey);
constexpr unsigned char kBlackText = kPanel;
constexpr unsigned char kDarkGreyText = Attr(common::kDarkGrey, common::kGrey);
constexpr unsigned char kBlueText = Attr(common::kBlue, common::kGrey);
constexpr unsigned char kRedText = Attr(common::kRed, common::kGrey);
// The top bit of a text attribute, to be combined with one of the colours above.
constexpr unsigned char kBlinking = 0x80;

constexpr std::string_view kTitle = "Cubeclimber v1.00";
constexpr std::string_view kPressAnyKey = "Press Any Key To Continue...";

// `lastRow` is the bottom row of the panel that the caller filled: 21, 23 or 15. Blending changes
// the canvas, so it has to come before the encoding.
std::string Encode(ScreenCanvas& canvas, int lastRow) {
  canvas.BlendSpaces(lastRow);
  return canvas.ToAnsi(lastRow);
}

// A raised frame with a sunken one inside it, and a raised one inside that.
void TitleBox(ScreenCanvas& canvas) {
  canvas.Box(1, 26, 7, 54, Frame::kRaised);
  canvas.Box(2, 29, 6, 51, Frame::kSunken);
  canvas.Box(3, 30, 5, 50, Frame::kRaised);
  // The 17 characters take columns 32 to 48, one blank inside the innermost frame, which spans 30
  // to 50. A longer title needs wider boxes here.
  canvas.Text(4, 32, kTitle, kBlueText);
}

std::string DrawTitle() {
  ScreenCanvas canvas;
  // The fill comes first because it would cover anything drawn before it. It stops at column 79,
  // which leaves row 21, column 80 free for the cursor that ShowTitle puts there.
  canvas.Fill(1, 1, 21, 79, kPanel);
  common::DrawSixDie(canvas, 1, 2, common::kBlue);
  TitleBox(canvas);
  common::DrawSixDie(canvas, 1, 64, common::kRed);
  canvas.Box(11, 1, 18, 79, Frame::kRaised);
  DrawLargeWord(canvas, 12, 9, "CONFIGURATION");
  DrawLargeWord(canvas, 15, 26, "MODULE");
  canvas.Box(19, 25, 21, 56, Frame::kRaised);
  canvas.Text(20, 27, kPressAnyKey, kRedText);
  return Encode(canvas, 21);
}

std::string DrawMenu() {
  // Converted from the source's encoding to CP437 at compile time, so each sign is one byte and
  // takes one cell.
  static constexpr auto kArrow = cp437::Text("»");
  static constexpr auto kLine = cp437::Text("─");
  ScreenCanvas canvas;
  canvas.Fill(1, 1, 23, 79, kPanel);
  canvas.Box(1, 1, 5, 79, Frame::kRaised);
  canvas.Box(2, 2, 4, 78, Frame::kSunken);
  canvas.Text(3, 4, kTitle, kBlackText);
  canvas.Text(3, 57, "Configuration Module", kBlackText);
  canvas.Box(6, 1, 23, 79, Frame::kRaised);
  // Rows, columns and colours come from the option table, so moving an option needs no change
  // here.
  for (const MenuOption& option : MenuOptions()) {
    // Not null-terminated, hence the explicit length when it is drawn.
    const char letter[] = {option.letter, '.'};
    canvas.Text(option.row, option.column->letter, {letter, sizeof letter}, kDarkGreyText);
    canvas.Text(option.row, option.column->label, option.label, option.colour);
    canvas.Text(option.row, option.column->arrow, kArrow, kBlackText);
  }
  // Drawn after the options, so it would overwrite one placed on row 20 between columns 3 and 77.
  for (int column = 3; column <= 77; ++column) canvas.Text(20, column, kLine, kBlackText);
  return Encode(canvas, 23);
}

std::string DrawNotice() {
  ScreenCanvas canvas;
  canvas.Fill(1, 1, 15, 79, kPanel);
  canvas.Box(1, 31, 3, 46, Frame::kRaised);
  canvas.Text(2, 33, "Important!!!", kRedText | kBlinking);
  canvas.Box(4, 1, 12, 79, Frame::kRaised);
  canvas.Text(6, 6, "You ", kBlueText);
  // The sentence is drawn in three pieces because only this word blinks. "You " fills columns 6 to
  // 9 and "MUST " 10 to 14, so a change of wording moves the columns that follow.
  canvas.Text(6, 10, "MUST ", kBlueText | kBlinking);
  canvas.Text(6, 15, "edit this batch file to run your BBS after the game exits!", kBlueText);
  canvas.Text(7, 6, "You also should be sure that it changes to the correct directory to", kBlueText);
  canvas.Text(8, 6, "run the game!  Its is important that you use this batch file!", kBlueText);
  canvas.Text(10, 6, "For more options such as non-standard Com Ports, type CUBECLMB /? and", kBlueText);
  canvas.Text(11, 6, "then add the other options to the batch file.", kBlueText);
  canvas.Box(13, 24, 15, 55, Frame::kRaised);
  canvas.Text(14, 26, kPressAnyKey, kRedText);
  return Encode(canvas, 15);
}

}  // namespace

std::string_view TitleScreen() {
  // Drawn on the first call and kept until the program ends, so the returned view stays valid for
  // the caller.
  static const std::string screen = DrawTitle();
  return screen;
}

std::string_view MenuScreen() {
  // The option table is read on the first call only; a later change to it would not show.
  static const std::string screen = DrawMenu();
  return screen;
}

std::string_view NoticeScreen() {
  static const std::string screen = DrawNotice();
  return screen;
}

}  // namespace cfgtool
