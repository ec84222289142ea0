/*
 * Writes a board prompt over the previous one, row by row.
 */
#include "game/prompt_area.h"

#include "common/colours.h"
#include "doorkit/door.h"

namespace game {
namespace {

void PrintAt(int row, std::string_view text) {
  DoorSetCursor(row, 2);
  // The length is passed along because a string_view need not end in a zero.
  DoorPrintf("%.*s", static_cast<int>(text.size()), text.data());
}

}  // namespace

void ShowPrompt(const PromptText& prompt) {
  DoorSetColour(common::kBlue, common::kGrey);
  PrintAt(19, prompt.first);
  DoorSetCursor(20, 2);
  DoorRepeat(' ', 19);
  PrintAt(21, prompt.third);
  PrintAt(22, prompt.fourth);
}

}  // namespace game
