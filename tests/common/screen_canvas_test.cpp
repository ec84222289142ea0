#include "common/screen_canvas.h"

#include <gtest/gtest.h>

#include <string>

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
