/*
 * Draws a die from the outside in, raised frame, sunken frame, then three identical text rows with
 * two pips each.
 */
#include "common/six_die.h"

#include "common/colours.h"

namespace common {

void DrawSixDie(ScreenCanvas& canvas, int top, int left, unsigned char colour) {
  canvas.Box(top, left, top + 6, left + 14, Frame::kRaised);
  canvas.Box(top + 1, left + 2, top + 5, left + 12, Frame::kSunken);
  const auto pips = Attr(kWhite, colour);
  for (int row = top + 2; row <= top + 4; ++row) canvas.Text(row, left + 4, " *   * ", pips);
}

}  // namespace common
