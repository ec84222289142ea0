#pragma once
// The configuration module's three full screens as the ANSI byte strings that show them.
#include <string_view>

namespace cfgtool {

std::string_view TitleScreen();
std::string_view MenuScreen();    // the frames, letters and labels; the values are printed on it
std::string_view NoticeScreen();  // after saving; row 5 is left for the batch file's name

}  // namespace cfgtool
