// The sysop's chat on a split screen: what the caller types fills the top half, what the sysop
// types the bottom half, each half with its own cursor, colour, word wrap and scrolling. The
// sysop's Escape ends it and the screen of before comes back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/colours.h"
#include "doorkit/door.h"
#include "hooks/hooks.h"

namespace hooks {
namespace {

constexpr unsigned char kSpace = ' ';

constexpr int kHeaderRow = 12;
constexpr int kScrollLines = 2;
constexpr int kWrapColumn = 79;  // a character arriving here starts a new line
constexpr int kHalfColumns = 80;  // a half scrolls whole rows (its last column is blank)
constexpr int kLongestWord = kWrapColumn - 2;  // a longer word fills its line and is broken there

// Where each half lives on the screen and in which colour.
struct HalfLayout {
  unsigned char colour;
  int16_t topRow;
  int16_t bottomRow;
};
constexpr int kCaller = 0, kSysop = 1;
constexpr std::array<HalfLayout, 2> kLayout{{{0x74, 1, 11}, {0x71, 13, 23}}};

struct ChatHalf {
  int16_t row = 1;
  int16_t column = 1;
  int16_t wordLength = 0;       // characters typed since the last space, Enter or wrap
  std::array<char, 81> word{};  // those characters (at most 78)
};

// The one chat of the program, from the sysop's chat key to the sysop's Escape.
struct ChatState {
  int current = kCaller;
  std::array<ChatHalf, 2> halves;
  DoorKey savedChatKey = 0;
  std::array<unsigned char, kDoorScreenBufferSize> screen;  // what the chat covers
};
ChatState chat;

ChatHalf& Current() { return chat.halves[static_cast<std::size_t>(chat.current)]; }
const HalfLayout& CurrentLayout() { return kLayout[static_cast<std::size_t>(chat.current)]; }

// A name goes out as text: a back-quote in it is no colour change, and a control character
// shows as "?" rather than reaching either screen as a code.
void ShowName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  DoorDisplay(shown.data(), static_cast<int>(shown.size()), true);
}

void DrawFrame() {
  DoorSetAttrib(kLayout[kCaller].colour);
  DoorClearScreen();
  DoorSetCursor(kHeaderRow, 1);
  DoorSetColour(common::kWhite, common::kBlue);
  DoorClearLine();
  DoorPrintf(" Top : `bright cyan on blue`");
  ShowName(doorControl.callerName.view());
  DoorPrintf("    `bright white on blue`Bottom : `bright red on blue`");
  ShowName(doorControl.sysopFullName.view());
  DoorSetCursor(1, 1);
  DoorSetAttrib(kLayout[kCaller].colour);
}

// Starts a new line in the current half, scrolling the half up when its last row is full.
void ChatNewLine() {
  ChatHalf& half = Current();
  const HalfLayout& layout = CurrentLayout();
  if (half.row == layout.bottomRow) {
    DoorScroll(1, layout.topRow, kHalfColumns, layout.bottomRow, kScrollLines, 0);
    half.row = static_cast<int16_t>(layout.bottomRow - 1);
  } else {
    ++half.row;
  }
  half.column = 1;
  DoorSetCursor(half.row, 1);
  DoorSetAttrib(layout.colour);
}

void SwitchTo(int side) {
  chat.current = side;
  DoorSetCursor(Current().row, Current().column);
  DoorSetAttrib(CurrentLayout().colour);
}

// A character that is shown: at the end of a full line the word typed so far moves down to
// the next line with it, unless it fills the line by itself.
void TypeCharacter(unsigned char character) {
  ChatHalf& half = Current();
  if (half.column == kWrapColumn) {
    if (half.wordLength >= 1 && half.wordLength <= kLongestWord) {
      DoorSetCursor(half.row, kWrapColumn - half.wordLength);
      DoorClearLine();
      ChatNewLine();
      DoorDisplay(half.word.data(), half.wordLength, true);
      half.column = static_cast<int16_t>(half.column + half.wordLength);
    } else {
      ChatNewLine();
      half.wordLength = 0;
    }
  }
  half.word[static_cast<std::size_t>(half.wordLength)] = static_cast<char>(character);
  ++half.wordLength;
  ++half.column;
  DoorPutChar(static_cast<char>(character));
}

void TypeKey(unsigned char key) {
  ChatHalf& half = Current();
  switch (key) {
    case doorkey::kEnter:
    case doorkey::kLineFeed:
      half.wordLength = 0;
      ChatNewLine();
      return;
    case doorkey::kBackspace:
      if (half.column > 1) {
        --half.column;
        if (half.wordLength > 0) --half.wordLength;
        DoorPrintf("\b \b");
      }
      return;
    case kSpace:
      half.wordLength = 0;
      if (half.column == kWrapColumn) {
        ChatNewLine();
      } else {
        ++half.column;
        DoorPutChar(' ');
      }
      return;
    default:
      if (key > kSpace) TypeCharacter(key);
      return;
  }
}

void StartChat() {
  DoorSaveScreen(chat.screen.data());
  doorControl.chatActive = false;
  chat.current = kCaller;
  for (int side : {kCaller, kSysop}) {
    ChatHalf& half = chat.halves[static_cast<std::size_t>(side)];
    half.wordLength = 0;
    half.column = 1;
    half.row = kLayout[static_cast<std::size_t>(side)].topRow;
  }
  chat.savedChatKey = doorControl.chatKey;
  doorControl.chatKey = 0;
  DrawFrame();
}

void EndChat() {
  DoorSetAttrib(0x07);
  doorControl.chatKey = chat.savedChatKey;
  DoorRestoreScreen(chat.screen.data());
}

}  // namespace

void SplitChatHook() {
  if (!doorControl.userAnsi && !doorControl.userAvatar) return;  // the kit's line chat serves
  StartChat();
  for (;;) {
    const auto key = static_cast<unsigned char>(DoorGetKey(true));
    const int side = doorControl.lastInputLocal ? kSysop : kCaller;
    if (key == doorkey::kEscape && side == kSysop) break;
    if (side != chat.current) SwitchTo(side);
    TypeKey(key);
  }
  EndChat();
}

}  // namespace hooks
