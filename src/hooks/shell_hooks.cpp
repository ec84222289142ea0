// Around the sysop's shell: the caller sees a cleared screen with the kit's wait message while
// the shell runs, and the screen of before once it has ended.
#include <array>

#include "common/colours.h"
#include "doorkit/door.h"
#include "hooks/hooks.h"

namespace hooks {
namespace {

// The screen, cursor and colour of before the shell, kept only while it runs.
std::array<unsigned char, kDoorScreenBufferSize> shellBuffer;

}  // namespace

void ShellSaveHook() {
  DoorSaveScreen(shellBuffer.data());
  DoorSetColour(common::kBrightRed, common::kBlack);
  if (doorControl.userAnsi || doorControl.userAvatar) {
    DoorClearScreen();
  } else {
    // A terminal without cursor codes (the ANSI question still open) cannot be given its
    // screen back afterwards: it keeps what it shows, and the wait message starts a new line.
    DoorPrintf("\r\n");
  }
}

void ShellRestoreHook() { DoorRestoreScreen(shellBuffer.data()); }

}  // namespace hooks
