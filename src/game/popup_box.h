#pragma once
// The game's pop-up boxes: four lines laid over the middle of the board on rows 10 to 13, with
// the rectangle beneath kept in the game's screen buffer.
#include <optional>
#include <string_view>

namespace game {

enum class Popup { kQuit, kTooMuch, kReEnter, kQuarter, kHalf, kBroke, kBonus, kWon, kNextGame, kLastGame };

struct Rectangle {
  int left, top, right, bottom;
};

enum class Restore { kAlways, kNever, kOnNo };
enum class KeyWait { kAnyKey, kYesNo };

struct PopupSpec {
  int width;
  int column;
  std::optional<Rectangle> saved;  // none: the box keeps what the buffer held before
  Restore restore;
  KeyWait wait;
  int lead;  // spaces before the text of lines 2 and 3
  std::string_view line2;
  std::string_view line3;
};

const PopupSpec& SpecOf(Popup box);

// Shows a box and waits for its key, which it returns. `line2` replaces the table's second line
// (the won box fills in the amount).
char PopupBox(Popup box, std::optional<std::string_view> line2 = std::nullopt);

// The won box's second line for an amount of up to 7 digits.
struct WonLine {
  char text[40];
};
WonLine WonText(long betMoney);

// Puts back the rectangle that the last box with a saved rectangle kept.
void RestoreSavedRectangle();

}  // namespace game
