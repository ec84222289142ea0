#pragma once
// The game's four full screens as the ANSI byte strings that show them.
#include <string_view>

namespace game {

// The maker's lines shown on the title and help screens and in the status line.
inline constexpr std::string_view kMakerLine = "Cubeclimber for Linux BBS doors";
inline constexpr std::string_view kAuthorLine = "Written by the Cubeclimber developers";

std::string_view TitleScreen();
// The title when league standings are installed: its prompt offers L as well.
std::string_view LeagueTitleScreen();
std::string_view BoardScreen();
std::string_view FirstHelpScreen();
std::string_view SecondHelpScreen();

}  // namespace game
