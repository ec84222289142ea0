#pragma once
// The game's own settings from the configuration file, and the keyword hook that reads them.
#include <cstdint>

#include "doorkit/fixed_text.h"

namespace config {

struct GameSettings {
  int16_t gamesPerDay = 5;          // GAMESPERDAY
  FixedText<79> ansiBulletin;       // ANSIBULLETIN; empty: not written
  FixedText<79> asciiBulletin;      // ASCIIBULLETIN; empty: not written
};

extern GameSettings gameSettings;

// The game's configKeywordHook: takes GamesPerDay, ANSIBulletin and ASCIIBulletin.
void ReadGameKeyword(const char* keyword, const char* value);

}  // namespace config
