#pragma once
// The frame of the system's blue pop-up boxes, as DoorPrintf texts with the kit's colour names:
// the top and left edges black on blue, the bottom and right edges bright blue on blue, in the
// single-line box characters of code page 437.
#include <string>
#include <string_view>

namespace common {

// The top or bottom row of a box `width` columns wide, corners included.
std::string BlueBoxTop(int width);
std::string BlueBoxBottom(int width);
// An inner row: the left edge, `inside` (with colour names of its own), the right edge.
std::string BlueBoxRow(std::string_view inside);

}  // namespace common
