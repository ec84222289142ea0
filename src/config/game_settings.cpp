/*
 * Turns the three game keywords into the shared gameSettings, warns about values not taken as
 * written, and describes the result for a report. ReadGameKeyword stores a value first and has it
 * judged afterwards, so a warning does not alter what was stored. GameSettingsReport reads the
 * same global and therefore shows the defaults for keywords not yet read.
 */
#include "config/game_settings.h"

#include "doorkit/ascii_text.h"
#include "doorkit/door.h"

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
  // Negates modulo 65536: "-5" gives 65531, which the cast below turns into -5. Without a sign,
  // "65541" comes out as 5.
  if (negative) low = static_cast<uint16_t>(0u - low);
  return static_cast<int16_t>(low);
}

namespace {

std::string Quoted(std::string_view text) { return text.empty() ? "no value" : "'" + std::string(text) + "'"; }

// What makes GamesPerDay's text read other than it is written, as ReadInt16 reads it; empty
// for a plain number within 16 bits.
std::string GamesPerDayOddity(std::string_view text, int16_t read) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits = i;
  long long written = 0;
  // Stops collecting at a million, so a long number cannot overflow, yet the value reached still
  // differs from every 16-bit one. The next loop skips the digits left over.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && written < 1000000; ++i) written = written * 10 + (text[i] - '0');
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return " is no number";
  // Compared before trailing text is looked at, so "40000 games", read as -25536, is reported as
  // out of range.
  if ((negative ? -written : written) != read) return " is out of range";
  if (i < text.size()) return " has more than a number";
  if (negative) return " is negative";
  return "";
}

void WarnAboutGamesPerDay(std::string_view text, int16_t read) {
  const std::string odd = GamesPerDayOddity(text, read);
  if (odd.empty() && read > 0) return;
  // An empty text already reads "no value", so its oddity is left out. A plain "0" has no oddity
  // and gets the wording about no games.
  std::string warning = odd.empty() ? Quoted(text) + " gives no games" : Quoted(text) + (text.empty() ? "" : odd) + "; read as " + std::to_string(read);
  if (read <= 0) warning += ", so every caller is turned away";
  DoorConfigWarning(warning.c_str());
}

template <std::size_t N>
void TakePath(FixedText<N>& path, std::string_view text) {
  path = text;
  if (text.size() > N) {
    // Quotes the stored path, not `text`, so the warning shows what was kept; the assignment must
    // come first.
    const std::string warning = "the path is longer than " + std::to_string(N) + " characters; read as " + std::string(path.view());
    DoorConfigWarning(warning.c_str());
  }
}

std::string Shown(std::string_view path) { return path.empty() ? "none" : std::string(path); }

}  // namespace

const std::vector<std::string> kGameKeywords = {"GAMESPERDAY", "ANSIBULLETIN", "ASCIIBULLETIN"};

void ReadGameKeyword(const char* keyword, const char* value) {
  if (keyword == nullptr) return;
  // A string_view must not be built from a null pointer, so a null value counts as empty.
  const std::string_view text = value != nullptr ? value : "";
  if (doorkit::EqualsIgnoringCase(keyword, "GAMESPERDAY")) {
    gameSettings.gamesPerDay = ReadInt16(text);
    WarnAboutGamesPerDay(text, gameSettings.gamesPerDay);
  } else if (doorkit::EqualsIgnoringCase(keyword, "ANSIBULLETIN")) {
    TakePath(gameSettings.ansiBulletin, text);
  } else if (doorkit::EqualsIgnoringCase(keyword, "ASCIIBULLETIN")) {
    TakePath(gameSettings.asciiBulletin, text);
  }
}

std::string GameSettingsReport() {
  std::string text = "  Games a day:   " + std::to_string(gameSettings.gamesPerDay);
  if (gameSettings.gamesPerDay <= 0) text += " (every caller is turned away)";
  text += "\n  Bulletins:     ANSI " + Shown(gameSettings.ansiBulletin.view()) + ", ASCII " +
          Shown(gameSettings.asciiBulletin.view()) + "\n";
  return text;
}

}  // namespace config
