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

}  // namespace
}  // namespace common
