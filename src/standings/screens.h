#pragma once
// The standings' full screens, each one ANSI string sent as a whole.
#include <string>

namespace standings {

// Shown to a caller who has no games left today.
std::string NoGamesLeftScreen();
// Shown while the first caller of a month closes the old one; its box takes the progress
// lines at column 3 of rows 14, 15, 16 and 18.
std::string MonthlyResetScreen();

}  // namespace standings
