#pragma once
// The game's own settings from the configuration file, and the keyword hook that reads them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// A value read other than it is written (GamesPerDay no number, negative, beyond 16 bits or
// none at all; a path cut) is read as always and said through DoorConfigWarning.
void ReadGameKeyword(const char* keyword, const char* value);

// The keywords ReadGameKeyword takes, for DoorControl::programKeywords.
extern const std::vector<std::string> kGameKeywords;

// The game's settings as lines of the -DIAGNOSE report.
std::string GameSettingsReport();

// A decimal integer as the game reads GamesPerDay: leading white space skipped, an optional
// sign, digits up to the first other character (none: 0); only the low 16 bits count, taken
// as a signed number.
int16_t ReadInt16(std::string_view text);

}  // namespace config
