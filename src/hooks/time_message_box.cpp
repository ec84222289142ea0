// The kit's time and inactivity texts in a blue box across the middle of the screen, shown for
// eight seconds, then taken away again.
#include <array>
#include <string>
#include <string_view>

#include "common/blue_box.h"
#include "doorkit/door.h"
#include "hooks/hooks.h"

namespace hooks {
namespace {

constexpr int kLeft = 2, kTop = 10, kRight = 79, kBottom = 14;
constexpr int kWidth = kRight - kLeft + 1;  // 78, frame included
constexpr int kInnerWidth = kWidth - 2;
constexpr std::size_t kLeadingBreaks = 2;   // "\n\r" in front of the kit's text
constexpr std::size_t kTrailingBreaks = 4;  // "\n\r\n\r" behind it
constexpr std::size_t kIndentBelow = 70;    // shorter texts are indented by three spaces
constexpr int kShownMs = 8000;

// What the box covers, kept only while it shows.
std::array<unsigned char, 2 * kWidth * (kBottom - kTop + 1)> boxBuffer;

// The kit's text without its line breaks, indented when short.
std::string PreparedText(std::string_view text) {
  if (text.size() < kLeadingBreaks + kTrailingBreaks) return {};
  std::string prepared(text.substr(kLeadingBreaks, text.size() - kLeadingBreaks - kTrailingBreaks));
  if (prepared.size() < kIndentBelow) prepared.insert(0, "   ");
  return prepared;
}

// The text goes on the middle row, padded (or cut) to the inside of the frame.
void DrawBox(std::string text) {
  text.resize(kInnerWidth, ' ');
  const std::string blank = common::BlueBoxRow(std::string(kInnerWidth, ' '));
  const std::string rows[] = {common::BlueBoxTop(kWidth), blank, common::BlueBoxRow("`bright cyan on blue`" + text),
                              blank, common::BlueBoxBottom(kWidth)};
  for (int i = 0; i <= kBottom - kTop; ++i) {
    DoorSetCursor(kTop + i, kLeft);
    DoorPrintf("%s", rows[i].c_str());
  }
}

// Where DoorSaveScreen keeps the cursor and the colour: after the 80 x 25 cells.
constexpr int kSavedCursorRow = 4000, kSavedCursorColumn = 4001, kSavedAttribute = 4002;

}  // namespace

// The cursor and colour come back with the covered rectangle, so that whatever the box
// interrupted (a bet being typed, a chat, a pop-up) goes on where it was.
void TimeMessageBox(const char* text) {
  if (!doorControl.userAnsi && !doorControl.userAvatar) {
    // A terminal without cursor codes (the ANSI question is still open) cannot have a box put
    // over its screen and taken away again: the kit's text comes as lines of their own.
    const std::string_view lines = text ? text : "";
    DoorDisplay("\a", 1, false);
    DoorDisplay(lines.data(), static_cast<int>(lines.size()), true);
    DoorSleep(kShownMs);
    return;
  }
  const std::string prepared = PreparedText(text ? text : "");
  unsigned char saved[kDoorScreenBufferSize];
  DoorSaveScreen(saved);
  DoorDisplay("\a", 1, false);
  DoorGetText(kLeft, kTop, kRight, kBottom, boxBuffer.data());
  DrawBox(prepared);
  DoorSleep(kShownMs);
  DoorPutText(kLeft, kTop, kRight, kBottom, boxBuffer.data());
  DoorSetAttrib(saved[kSavedAttribute]);
  DoorSetCursor(saved[kSavedCursorRow], saved[kSavedCursorColumn]);
}

}  // namespace hooks
