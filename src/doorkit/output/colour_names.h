#pragma once
// The colour names that DoorPrintf texts carry between back-quotes, such as
// "`bright cyan on blue`".
#include <string_view>

namespace doorkit {

// The attribute a colour change stands for: words separated by spaces, case ignored. From
// grey on black, the first colour word sets the foreground and any later one the background;
// BRIGHT adds 8 to the foreground, FLASHING adds 128; other words (such as "on") are ignored.
unsigned char ColourNameAttribute(std::string_view words);

}  // namespace doorkit
