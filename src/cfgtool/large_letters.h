#pragma once
// Words in large letters three rows high, built from box-drawing characters, as the title
// screen shows CONFIGURATION and MODULE.
#include <string_view>

#include "common/screen_canvas.h"

namespace cfgtool {

// The columns a word takes: its letters and one column between each two.
int LargeWordWidth(std::string_view word);

// Draws `word` (capital letters of the font) from (top, left) on a grey panel: each letter's
// top row bright white, middle row bright blue and bottom row blue. A letter that the font
// lacks is left out.
void DrawLargeWord(common::ScreenCanvas& canvas, int top, int left, std::string_view word);

}  // namespace cfgtool
