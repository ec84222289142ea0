#include "config/game_settings.h"

#include "doorkit/ascii_text.h"

namespace config {

GameSettings gameSettings;

int16_t ReadInt16(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Unsigned arithmetic wraps, so the low 16 bits come out right however long the number.
  uint16_t low = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    low = static_cast<uint16_t>(low * 10u + static_cast<unsigned>(text[i] - '0'));
  if (negative) low = static_cast<uint16_t>(0u - low);
  return static_cast<int16_t>(low);
}

void ReadGameKeyword(const char* keyword, const char* value) {
  if (keyword == nullptr) return;
  const std::string_view text = value != nullptr ? value : "";
  if (doorkit::EqualsIgnoringCase(keyword, "GAMESPERDAY")) {
    gameSettings.gamesPerDay = ReadInt16(text);
  } else if (doorkit::EqualsIgnoringCase(keyword, "ANSIBULLETIN")) {
    gameSettings.ansiBulletin = text;
  } else if (doorkit::EqualsIgnoringCase(keyword, "ASCIIBULLETIN")) {
    gameSettings.asciiBulletin = text;
  }
}

}  // namespace config
