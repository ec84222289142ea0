#pragma once
// A fresh door kit for each test, driven through a FakeLine and a FakeClock, with a screen of
// the caller's own fed by the bytes the door sent. DoorExit unwinds to the test as SessionEnded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/screen/screen.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/fake_line.h"

namespace testing_support {

// Thrown by DoorExit inside tests.
struct SessionEnded {
  int errorlevel;
};

class DoorFixture : public ::testing::Test {
 protected:
  // Starts a remote ANSI caller on a fresh kit.
  void SetUp() override;
  void TearDown() override;

  // Runs `body`; returns the errorlevel if it ended the session, or -1 if it returned.
  int RunSession(const std::function<void()>& body);
  // Runs a door's main with these command-line arguments (after the program's name), as
  // RunSession does: the door's DoorInit keeps the fake line and clock.
  int RunDoor(const std::function<void(int argc, char** argv)>& door, std::vector<std::string> arguments);

  // The caller's screen: the bytes sent so far run through the kit's own emulator.
  doorkit::Screen CallerScreen() const;
  // How often `text` (its printable characters) came into view on the caller's screen,
  // judged after each write to the line, as the caller saw the screens one after another.
  int TimesCallerWasShown(std::string_view text) const;
  bool CallerWasShown(std::string_view text) const { return TimesCallerWasShown(text) > 0; }
  // A sysop's console (a terminal of UTF-8 with `utf8`), attached as the local side: keys
  // typed on it reach the kit as the sysop's keys. Owned by the kit.
  FakeConsole& AttachConsole(bool utf8 = false);
  // The kit's local screen model.
  const doorkit::Screen& LocalScreen() const;

  FakeClock* clock = nullptr;  // owned by the kit
  FakeLine* line = nullptr;    // owned by the kit
};

}  // namespace testing_support
