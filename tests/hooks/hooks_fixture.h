#pragma once
// A remote ANSI caller with a sysop console attached and the game's hooks installed. Keys of
// both sides are scripted at moments from the start of the test; the line drops at the end of
// the script, so a session run through it always ends (with errorlevel 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/screen/screen.h"
#include "hooks/hooks.h"
#include "support/door_fixture.h"
#include "support/fake_console.h"
#include "support/screen_checks.h"

namespace hooks_testing {

using testing_support::SameCells;
using testing_support::SameScreen;
using testing_support::ShowsText;

class HooksFixture : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    line->set_dropWhenDrained(false);
    auto owned = std::make_unique<testing_support::FakeConsole>(*clock);
    console = owned.get();
    doorkit::InstallConsole(std::move(owned));
    doorControl.callerName = "Jane Caller";
    doorControl.sysopFullName = "Sam Sysop";
    doorControl.chatHook = hooks::SplitChatHook;
    doorControl.beforeShellHook = hooks::ShellSaveHook;
    doorControl.afterShellHook = hooks::ShellRestoreHook;
    doorControl.timeMessageHook = hooks::TimeMessageBox;
    doorControl.chatEndedText = "";
  }

  // Keys from the caller or the sysop console, arriving `atMs` after the start.
  void Caller(std::string_view keys, std::int64_t atMs) {
    line->Type(keys, atMs - std::max(callerMs_, clock->MonotonicMs()));
    callerMs_ = atMs;
  }
  void Sysop(std::string_view keys, std::int64_t atMs) {
    console->Type(keys, atMs - std::max(sysopMs_, clock->MonotonicMs()));
    sysopMs_ = atMs;
  }
  void StartChat(std::int64_t atMs = 0) { Sysop("\x1b" "c", atMs); }

  // Serves key waits until the line drops `hangUpMs` after the start; the errorlevel.
  int RunUntilHangUp(std::int64_t hangUpMs) {
    line->HangUpAfter(hangUpMs - std::max(callerMs_, clock->MonotonicMs()));
    callerMs_ = hangUpMs;
    return RunSession([] {
      for (;;) DoorGetKey(true);
    });
  }

  // Serves key waits until the program reads `key`; -1, or the errorlevel if the session ended.
  int RunUntilKey(char key) {
    return RunSession([key] {
      while (DoorGetKey(true) != key) {
      }
    });
  }

  // A screen with something in every row and several colours, the cursor in the bet field of
  // the game's board in its colours; what the hooks must give back.
  static void DrawSomeScreen() {
    DoorSetColour(7, 1);
    DoorClearScreen();
    for (int row = 1; row <= 23; ++row) {
      DoorSetCursor(row, row);
      DoorSetColour(row % 16, (row / 3) % 8);
      DoorPrintf("row %d of the screen before", row);
    }
    DoorSetColour(8, 7);
    DoorSetCursor(22, 35);
  }

  testing_support::FakeConsole* console = nullptr;  // owned by the kit

 private:
  std::int64_t callerMs_ = 0;
  std::int64_t sysopMs_ = 0;
};

// The text of a row from a column on, with trailing blanks dropped.
inline std::string Text(const doorkit::Screen& screen, int row, int column = 1) {
  std::string text = screen.RowText(row).substr(static_cast<std::size_t>(column - 1));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace hooks_testing
