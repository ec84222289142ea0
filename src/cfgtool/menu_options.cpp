/*
 * Describes the menu as a table, one entry for each option letter, that drawing and editing both
 * read, and holds the rules for what an edit may leave behind. An entry reaches its setting
 * through a function that returns the setting's own buffer, so an edit changes the setting in
 * place. The two rule functions only turn one text into another; the caller stores the result.
 */
#include "cfgtool/menu_options.h"

#include "common/colours.h"
#include "config/game_settings.h"
#include "doorkit/ascii_text.h"

namespace cfgtool {
namespace {

// One byte holds both colours, the foreground in the low four bits and the background above it, as
// SetColour in menu.cpp takes them apart.
constexpr unsigned char kBlue = common::Attr(common::kBlue, common::kGrey);
constexpr unsigned char kRed = common::Attr(common::kRed, common::kGrey);

// The mask must not outgrow the settings it is used with: the smallest, the ANSI bulletin, holds
// 57 characters. From column 29, 49 characters end at column 77, inside the last value column, 78.
constexpr std::string_view kWideText = "*************************************************";  // 49

using S = EditorSettings;

constexpr MenuOption kOptions[] = {
    {'A', 7, &kLeftColumn, "BBS Directory", kBlue, 50,
     "Enter the directory where the door information files (DOOR.SYS, etc.) are",
     "created.  Example: C:\\BBS", 76, kWideText, [](S& s) { return BufferOf(s.bbsDir); }, false},
    {'B', 9, &kLeftColumn, "Sysop Name", kRed, 50, "Enter your name.", "", 0, kWideText,
     [](S& s) { return BufferOf(s.sysopName); }, false},
    {'C', 10, &kLeftColumn, "BBS Name", kRed, 50, "Enter your BBS's name.", "", 0, kWideText,
     [](S& s) { return BufferOf(s.systemName); }, false},
    {'D', 12, &kLeftColumn, "Games Per Day", kBlue, 2,
     "Enter the number of games each player is allowed per day.  5 - 12 is", "recommended.  (Maximum of 40)",
     kPromptWidth, "##", [](S& s) { return BufferOf(s.gamesPerDay); }, false},
    {'E', 14, &kLeftColumn, "Locked BPS Port Rate", kRed, 9,
     "Enter your BBS's locked port rate or enter 0 if you have not locked the", "port.  Example: 19200",
     kPromptWidth, "#########", [](S& s) { return BufferOf(s.lockedBps); }, false},
    {'F', 15, &kLeftColumn, "Com Port", kRed, 9, "Enter your BBS's Com Port.", "", 0, "#########",
     [](S& s) { return BufferOf(s.comPort); }, false},
    {'G', 17, &kLeftColumn, "ANSI Bulletin", kBlue, 50, "Enter the filename for the ANSI bulletin.", "", 0,
     kWideText, [](S& s) { return BufferOf(s.ansiBulletin); }, true},
    {'H', 18, &kLeftColumn, "ASCII Bulletin", kBlue, 50, "Enter the filename for the ASCII bulletin.", "", 0,
     kWideText, [](S& s) { return BufferOf(s.asciiBulletin); }, true},
    {'I', 12, &kRightColumn, "Node", kBlue, 9, "Enter the node number.", "", 0, "#####",
     [](S& s) { return BufferOf(s.node); }, false},
    {'J', 14, &kRightColumn, "Maximum Door Time", kRed, 8,
     "Enter the maximum time a player is allowed in the door (minutes).", "Example: 60", kPromptWidth, "####",
     [](S& s) { return BufferOf(s.maxDoorTime); }, false},
    {'K', 15, &kRightColumn, "Inactivity Time Out", kRed, 8,
     "Enter the seconds the game will wait if no keys are pressed before", "logging the caller off.  Example: 180",
     kPromptWidth, "####", [](S& s) { return BufferOf(s.inactivityTimeout); }, false},
};

}  // namespace

std::span<const MenuOption> MenuOptions() { return kOptions; }

const MenuOption& MenuOptionOf(char letter) {
  for (const MenuOption& option : kOptions)
    if (option.letter == letter) return option;
  // Reached only by a letter outside A to K; the option loop deals with Q before it looks a letter
  // up.
  return kOptions[0];
}

std::string LimitedGamesPerDay(std::string_view typed) {
  std::string games(typed);
  // "55" becomes "40" and an empty text becomes "1", while "12" passes both tests and is returned
  // as typed.
  if (config::ReadInt16(games) > 40) games = "40";
  if (config::ReadInt16(games) == 0) games = "1";
  return games;
}

std::string DerivedAsciiBulletin(std::string_view ansiBulletin) {
  // A name shorter than three characters is compared whole: the unsigned subtraction would wrap
  // round and substr would throw.
  const std::string_view ending = ansiBulletin.substr(ansiBulletin.size() < 3 ? 0 : ansiBulletin.size() - 3);
  if (!doorkit::EqualsIgnoringCase(ending, "ANS")) return std::string(ansiBulletin);
  // "BULL.ANS" keeps its first 8 - 3 = 5 characters, "BULL.", the point included.
  if (ansiBulletin.size() > 3) return std::string(ansiBulletin.substr(0, ansiBulletin.size() - 3));
  return "";
}

}  // namespace cfgtool
