#pragma once
// The game's own settings from the configuration file, and the keyword hook that reads them.
#include <cstdint>
#include <string_view>

#include "doorkit/fixed_text.h"

namespace config {

struct GameSettings {
  int16_t gamesPerDay = 5;          // GAMESPERDAY
  FixedText<79> ansiBulletin;       // ANSIBULLETIN; empty: not written
  FixedText<79> asciiBulletin;      // ASCIIBULLETIN; empty: not written
};

extern GameSettings gameSettings;

// The game's configKeywordHook: takes GamesPerDay, ANSIBulletin and ASCIIBulletin, the keyword
// compared without regard to case; every other keyword is left alone. A path longer than 79
// characters keeps its first 79.
void ReadGameKeyword(const char* keyword, const char* value);

// A decimal integer as the game reads GamesPerDay: leading white space skipped, an optional
// sign, digits up to the first other character (none: 0); only the low 16 bits count, taken
// as a signed number.
int16_t ReadInt16(std::string_view text);

}  // namespace config
