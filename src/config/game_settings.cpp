#include "config/game_settings.h"

namespace config {

GameSettings gameSettings;

void ReadGameKeyword(const char*, const char*) {}

}  // namespace config
