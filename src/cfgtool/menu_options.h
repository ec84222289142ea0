#pragma once
// The eleven options of the menu: where each stands, what it shows and asks, the field it
// edits with its mask, and the two rules applied after an edit.
#include <span>
#include <string>
#include <string_view>

#include "cfgtool/editor_settings.h"

namespace cfgtool {

// The columns of one of the menu's two columns of options.
struct MenuColumn {
  int letter;  // the letter and its point
  int label;
  int arrow;   // the "»"
  int value;
};
inline constexpr MenuColumn kLeftColumn{3, 6, 27, 29};
inline constexpr MenuColumn kRightColumn{45, 48, 68, 70};

// Values are shown up to this column, inside the menu's frame.
inline constexpr int kLastValueColumn = 78;

struct MenuOption {
  char letter;
  int row;
  const MenuColumn* column;
  std::string_view label;
  unsigned char colour;  // of the label, the value and the field while edited
  int valueWidth;        // the value is shown padded with spaces to this width
  std::string_view prompt;        // row 21
  std::string_view secondPrompt;  // row 22, or empty
  int secondPromptWidth;          // row 22 is padded to this width
  std::string_view mask;          // "#" a digit, "*" any printable character
  std::span<char> (*field)(EditorSettings& settings);
  bool blueBeforeEdit;            // the colour is set to blue between the prompt and the edit
};

// In the order the values are printed: A to K.
std::span<const MenuOption> MenuOptions();
const MenuOption& MenuOptionOf(char letter);  // one of "ABCDEFGHIJK"

// The letters the menu takes (either case), Q to save and quit.
inline constexpr const char* kMenuLetters = "ABCDEFGHIJKQ";
// The prompt lines are padded with spaces to this width.
inline constexpr int kPromptWidth = 73;

// Games per day after option D: above 40 it is 40, then 0 (also empty or no number) is 1.
std::string LimitedGamesPerDay(std::string_view typed);

// The ASCII bulletin's name that option G derives from the ANSI one: the name without a last
// "ANS" (any case) when it is longer than that, empty for exactly "ANS", else the same name.
std::string DerivedAsciiBulletin(std::string_view ansiBulletin);

}  // namespace cfgtool
