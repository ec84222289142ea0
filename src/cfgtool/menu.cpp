#include "cfgtool/menu.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "cfgtool/editor_screens.h"
#include "cfgtool/menu_options.h"
#include "common/colours.h"
#include "common/show_screen.h"
#include "doorkit/door.h"

namespace cfgtool {
namespace {

constexpr int kPromptRow = 21;
constexpr int kSecondPromptRow = 22;
constexpr int kPromptColumn = 3;
constexpr int kBlankedWidth = 76;

void SetColour(unsigned char attribute) { DoorSetColour(attribute & 0x0F, attribute >> 4); }

// The value as the menu shows it: padded with spaces over as many columns as a value of its
// setting may take (a value loaded from the file may be longer than an edit keeps), so a
// shorter value drawn over a longer one leaves nothing of it; cut at the frame. The text goes
// out as it stands, so a back-quote in it is no colour change; a control character shows as
// "?" and never reaches the terminal as a code.
void ShowValueOf(const MenuOption& option, EditorSettings& settings) {
  const std::span<char> field = option.field(settings);
  const std::size_t capacity = field.size() - 1;
  const std::size_t room = static_cast<std::size_t>(kLastValueColumn - option.column->value + 1);
  std::string shown(field.data());
  shown.resize(std::min(std::max({shown.size(), capacity, static_cast<std::size_t>(option.valueWidth)}), room), ' ');
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  DoorSetCursor(option.row, option.column->value);
  DoorDisplay(shown.data(), static_cast<int>(shown.size()), true);
}

void PrintPadded(std::string_view text, int width) { DoorPrintf("%-*.*s", width, static_cast<int>(text.size()), text.data()); }

// The checks and the derived setting that follow an edit; the value is drawn again whole.
void AfterEdit(const MenuOption& option, EditorSettings& settings) {
  if (option.letter == 'D') settings.gamesPerDay = LimitedGamesPerDay(settings.gamesPerDay.view());
  ShowValueOf(option, settings);
  if (option.letter == 'G') {
    settings.asciiBulletin = DerivedAsciiBulletin(settings.ansiBulletin.view());
    ShowValueOf(MenuOptionOf('H'), settings);
  }
}

void EditOption(const MenuOption& option, EditorSettings& settings) {
  DoorSetCursor(kPromptRow, kPromptColumn);
  PrintPadded(option.prompt, kPromptWidth);
  if (!option.secondPrompt.empty()) {
    DoorSetCursor(kSecondPromptRow, kPromptColumn);
    PrintPadded(option.secondPrompt, option.secondPromptWidth);
  }
  if (option.blueBeforeEdit) DoorSetColour(common::kBlue, common::kGrey);
  const std::span<char> field = option.field(settings);
  const std::string mask(option.mask);
  DoorEditString(field.data(), mask.c_str(), option.row, option.column->value, option.colour, option.colour, ' ',
                 kDoorEditKeepText);
  AfterEdit(option, settings);
}

}  // namespace

void ShowMenu(EditorSettings& settings) {
  common::ShowScreen(std::nullopt, MenuScreen(), std::nullopt);
  for (const MenuOption& option : MenuOptions()) {
    SetColour(option.colour);
    ShowValueOf(option, settings);
  }
}

void RunOptionLoop(EditorSettings& settings) {
  char letter = 0;
  while (letter != 'Q') {
    DoorSetColour(common::kRed, common::kGrey);
    DoorSetCursor(kPromptRow, kPromptColumn);
    PrintPadded("Enter Letter of option to change or Enter Q to Save and Quit.", kPromptWidth);
    DoorSetCursor(kSecondPromptRow, kPromptColumn);
    DoorRepeat(' ', kBlankedWidth);
    letter = DoorGetAnswer(kMenuLetters);
    if (letter == 'Q') {
      DoorSetCursor(kPromptRow, kPromptColumn);
      PrintPadded("Saving Configuration File...", kPromptWidth);
    } else {
      EditOption(MenuOptionOf(letter), settings);
    }
  }
}

}  // namespace cfgtool
