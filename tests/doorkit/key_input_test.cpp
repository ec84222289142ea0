// Keys and waits of the kit, driven through the fake line, console and clock.
#include <gtest/gtest.h>

#include <string>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/session/session_internal.h"
#include "support/door_fixture.h"
#include "support/fake_console.h"

namespace {

using testing_support::FakeConsole;
using namespace std::string_literals;

class KeyInput : public testing_support::DoorFixture {
 protected:
  // The characters DoorGetKey returns until the line drops, with the side of each.
  std::string KeysUntilHangUp(std::string* sides = nullptr) {
    std::string keys;
    RunSession([&] {
      for (;;) {
        keys.push_back(DoorGetKey(true));
        if (sides) sides->push_back(doorControl.lastInputLocal ? 'L' : 'R');
      }
    });
    return keys;
  }
};

TEST_F(KeyInput, KeepsKeysOfBothSidesInOrderOfArrival) {
  FakeConsole& console = AttachConsole();
  line->set_dropWhenDrained(false);
  line->Type("a");      // at 0 ms
  line->Type("c", 20);  // at 20 ms
  line->HangUpAfter(100);
  console.Type("b", 10);        // at 10 ms
  console.Type("\x1b[A", 20);  // at 30 ms, an extended key: not for DoorGetKey
  console.Type("d", 10);        // at 40 ms
  std::string sides;
  EXPECT_EQ(KeysUntilHangUp(&sides), "abcd");
  EXPECT_EQ(sides, "RLRL");
}

TEST_F(KeyInput, KeysTypedAheadWaitUntilReadAndClearingDropsThem) {
  line->set_dropWhenDrained(false);
  line->Type("xyz");
  DoorKernel();  // the keys arrive while the program is busy
  EXPECT_EQ(DoorGetKey(false), 'x');
  DoorClearKeyBuffer();
  EXPECT_EQ(DoorGetKey(false), 0);
  line->Type("q");
  EXPECT_EQ(DoorGetKey(true), 'q');
}

// Pastes on both sides, many times what the key queue holds, with an arrow key and a late
// query reply among the caller's bytes: each side's keys arrive whole and in order.
TEST_F(KeyInput, APasteBeyondTheKeyQueueWaitsForRoomAndArrivesWhole) {
  FakeConsole& console = AttachConsole();
  line->set_dropWhenDrained(false);
  std::string callerPaste, callerKeys, localPaste;
  for (int i = 0; i < 40; ++i) {
    const std::string words = "the quick brown fox " + std::to_string(i) + "\x1b[A";
    callerPaste += words + (i == 20 ? "\x1b[5;9R" : "");
    callerKeys += words;
    localPaste += "sysop says " + std::to_string(i) + ". ";
  }
  line->Type(callerPaste);
  console.Type(localPaste);
  doorkit::StartSessionTime(600);  // keys lost would leave the program waiting until then
  std::string fromCaller, fromLocal;
  RunSession([&] {
    while (fromCaller.size() + fromLocal.size() < callerKeys.size() + localPaste.size()) {
      const char key = DoorGetKey(true);
      (doorControl.lastInputLocal ? fromLocal : fromCaller).push_back(key);
    }
  });
  EXPECT_EQ(fromCaller, callerKeys);
  EXPECT_EQ(fromLocal, localPaste);
  EXPECT_EQ(doorkit::CallerReplies().cursorRow, 5);
  line->Type("n");
  EXPECT_EQ(DoorGetKey(true), 'n');  // the line still works
}

// The caller's keys fill the queue and the program reads none: the sysop's keys still work.
TEST_F(KeyInput, TheSysopsKeysAreServedWhileTheCallersKeysWait) {
  FakeConsole& console = AttachConsole();
  line->set_dropWhenDrained(false);
  line->Type(std::string(1000, 'k'));
  console.Type("x\x1b[A", 500);  // a key for the program, then Up: a minute more
  console.Type("\x1bh", 500);    // Alt+H
  doorkit::StartSessionTime(600);
  EXPECT_EQ(RunSession([] {
              for (;;) {
                DoorKernel();
                DoorSleep(100);
              }
            }),
            2);
  EXPECT_EQ(doorkit::SecondsLeft(), 660 - 1);
}

TEST_F(KeyInput, GetAnswerIgnoresCaseAndReturnsTheKeyAsListed) {
  line->Type("x7qY");
  char answers[2] = {};
  RunSession([&] {
    answers[0] = DoorGetAnswer("Yq");
    answers[1] = DoorGetAnswer("Yq");
  });
  EXPECT_EQ(answers[0], 'q');
  EXPECT_EQ(answers[1], 'Y');
}

TEST_F(KeyInput, CallersBytesBecomeKeysAsTheProgramExpects) {
  // DEL is Backspace; query replies vanish, also late ones; NUL is dropped.
  line->Type("1\x7f\x1b[12;40R2\0" "3"s);
  EXPECT_EQ(KeysUntilHangUp(), "1\b23");
  EXPECT_EQ(doorkit::CallerReplies().cursorRow, 12);
}

TEST_F(KeyInput, AUtf8CallersCharactersArriveAsOneCp437KeyEachAndACp437CallersAsTheyAre) {
  // Grüße, then a sequence an arrow key cuts off, then a cut-off sequence before a letter.
  const std::string typed = "Gr\xc3\xbc\xc3\x9f" "e\xc3\x1b[A\xe2\x94z";
  for (const bool utf8 : {true, false}) {
    TearDown();
    SetUp();
    doorControl.userUtf8 = utf8;
    line->Type(typed);
    EXPECT_EQ(KeysUntilHangUp(), utf8 ? "Gr\x81\xe1" "e\x1b[Az" : typed) << utf8;
  }
}

TEST_F(KeyInput, LoneEscapeFromTheCallerArrivesAfterTheGap) {
  doorkit::SetEscapeGap(50);
  line->Type("\x1b");
  line->Type("x", 500);
  EXPECT_EQ(KeysUntilHangUp(), "\x1bx");
}

TEST_F(KeyInput, ExtendedLocalKeysComeAsEvents) {
  FakeConsole& console = AttachConsole();
  line->set_dropWhenDrained(false);
  console.Type("\x1b[3~");
  console.Type("\x1bx", 5);  // Alt+X: no sysop hot key
  console.Type("\x1b", 5);  // lone: ESC once the gap has passed
  EXPECT_EQ(doorkit::GetKeyEvent(true).key, doorkey::kDelete);
  EXPECT_EQ(doorkit::GetKeyEvent(true).key, doorkey::Alt('X'));
  const doorkit::KeyEvent escape = doorkit::GetKeyEvent(true);
  EXPECT_EQ(escape.key, doorkey::kEscape);
  EXPECT_TRUE(escape.local);
}

TEST_F(KeyInput, QueryCursorPositionWaitsForTheReplyAndKeepsKeys) {
  line->set_dropWhenDrained(false);
  line->Type("k\x1b[5;", 100);
  line->Type("7R", 20);
  const auto position = doorkit::QueryCursorPosition(1000);
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->row, 5);
  EXPECT_EQ(position->column, 7);
  EXPECT_NE(line->sent().find("\x1b[6n"), std::string::npos);
  EXPECT_EQ(DoorGetKey(false), 'k');

  // No reply: nothing, after the timeout.
  const std::int64_t before = clock->MonotonicMs();
  EXPECT_FALSE(doorkit::QueryCursorPosition(300).has_value());
  EXPECT_EQ(clock->MonotonicMs() - before, 300);
}

TEST_F(KeyInput, CarrierLostInsideAWaitEndsWithErrorlevelOne) {
  line->Type("a");
  line->HangUpAfter(1000);
  EXPECT_EQ(RunSession([] {
              DoorGetKey(true);
              DoorGetKey(true);
            }),
            1);
}

TEST_F(KeyInput, OutputIsBufferedUntilAWaitAndTranslatedForUtf8Callers) {
  line->set_dropWhenDrained(false);
  doorkit::SendToCaller("\x1b[2J");
  doorkit::SendToCaller("\xc4\xc4");
  EXPECT_EQ(line->writeCount(), 0);
  DoorSleep(10);
  EXPECT_EQ(line->writeCount(), 1);
  EXPECT_EQ(line->sent(), "\x1b[2J\xc4\xc4");
  line->ClearSent();
  doorControl.userUtf8 = true;
  doorkit::SendToCaller("\x1b[1m\xc4");
  DoorKernel();
  EXPECT_EQ(line->sent(), "\x1b[1m\xe2\x94\x80");
}

TEST_F(KeyInput, LocalViewIsDrawnAtFlushPointsOnlyWhenItChanged) {
  FakeConsole& console = AttachConsole(true);
  line->set_dropWhenDrained(false);
  DoorKernel();
  EXPECT_EQ(console.written().rfind("\x1b[0m\x1b[2J", 0), 0U);  // first draw: cleared and whole
  console.ClearWritten();
  DoorKernel();
  EXPECT_EQ(console.written(), "");  // nothing changed
  doorkit::Kit().output.local.At(3, 4).character = 0xC4;
  EXPECT_EQ(console.written(), "");
  DoorSleep(1);
  EXPECT_NE(console.written().find("\xe2\x94\x80"), std::string::npos);  // in the console's UTF-8
}

}  // namespace
