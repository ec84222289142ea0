#pragma once
// The die showing six that stands on the programs' title screens.
#include "common/screen_canvas.h"

namespace common {

// A raised frame of 15 x 7 from (top, left), a sunken frame of 11 x 5 inside it, and six bright
// white pips on a 7 x 3 block of `colour`, two to a row at the block's second and sixth columns.
void DrawSixDie(ScreenCanvas& canvas, int top, int left, unsigned char colour);

}  // namespace common
