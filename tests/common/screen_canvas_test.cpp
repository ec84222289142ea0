#include "common/screen_canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/emu/emulator.h"

namespace common {
namespace {

TEST(ScreenCanvas, SgrChangeSendsOnlyWhatDiffers) {
  struct Case {
    unsigned char from, to;
    const char* codes;
  };
  const Case cases[] = {
      {0x07, 0x07, ""},
      {0x07, 0x70, "\x1b[30;47m"},          // black on grey
      {0x71, 0x74, "\x1b[31m"},             // PC red is ANSI 31
      {0x07, 0x0F, "\x1b[1m"},              // bright white: only the brightness
      {0x07, 0x1E, "\x1b[1;33;44m"},        // yellow (bright brown) on blue
      {0x07, 0x8C, "\x1b[1;5;31m"},         // flashing bright red
      {0x0F, 0x07, "\x1b[0m"},              // brightness off needs a reset
      {0x7F, 0x70, "\x1b[0;30;47m"},        // and the colours again after it
      {0x8C, 0x0C, "\x1b[0;1;31m"},         // blinking off likewise
  };
  for (const Case& c : cases) EXPECT_EQ(SgrChange(c.from, c.to), c.codes) << int{c.from} << " to " << int{c.to};
}

// The terminal shows the canvas whatever colour it had set before the screen.
TEST(ScreenCanvas, AnsiShowsTheCanvasOnAnyTerminalState) {
  ScreenCanvas canvas;
  canvas.Fill(2, 1, 25, 79, 0x70);
  canvas.Box(2, 2, 24, 78, Frame::kRaised);
  canvas.Box(4, 5, 8, 75, Frame::kSunken);
  canvas.Text(6, 30, "Cubeclimber v1.00", 0x70);
  canvas.Text(10, 12, "Player Name", 0x71);
  canvas.Text(11, 12, "flashing", 0xCE);
  canvas.Text(12, 12, "plain grey", 0x07);
  canvas.Text(25, 70, "bottom", 0x74);

  doorkit::Screen shown;
  doorkit::Emulator terminal(shown);
  terminal.Feed("\x1b[1;5;33;44m");  // left over from before
  terminal.Feed(canvas.ToAnsi(25));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      const doorkit::Cell& want = canvas.At(row, column);
      const doorkit::Cell& got = shown.At(row, column);
      if (column == 80 || (want.character == ' ' && (want.attribute & 0x70) == 0)) {
        EXPECT_EQ(got.character, ' ');  // blank on black, in any foreground
        EXPECT_EQ(got.attribute & 0x70, 0);
      } else {
        EXPECT_EQ(got, want);
      }
    }
  }
}

TEST(ScreenCanvas, FullScreenNeverScrolls) {
  ScreenCanvas canvas;
  canvas.Fill(1, 1, 25, 80, 0x70);
  const std::string ansi = canvas.ToAnsi(25);
  EXPECT_EQ(ansi.rfind("\x1b[?7h\x1b[40m\x1b[2J\x1b[0m", 0), 0u);
  std::size_t breaks = 0;
  for (auto at = ansi.find("\r\n"); at != std::string::npos; at = ansi.find("\r\n", at + 1)) ++breaks;
  EXPECT_EQ(breaks, 24u);  // none after row 25
  EXPECT_EQ(ansi.find(std::string(80, ' ')), std::string::npos);  // column 80 stays unwritten
}

}  // namespace
}  // namespace common
