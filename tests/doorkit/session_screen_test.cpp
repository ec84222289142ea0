#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/kit_internal.h"
#include "doorkit/session/session_internal.h"
#include "support/door_fixture.h"
#include "support/fake_console.h"

namespace {

using testing_support::FakeConsole;

using SessionScreenTest = testing_support::DoorFixture;

TEST_F(SessionScreenTest, EditStringEditsTheFieldInPlaceWithinItsMask) {
  struct Case {
    const char* text;
    const char* mask;
    int flags;
    std::vector<std::string> keys;  // each typed half a second after the one before
    const char* edited;
  };
  const std::vector<Case> cases = {
      {"60", "####", kDoorEditKeepText, {"5\r"}, "605"},
      {"60", "####", 0, {"12\r"}, "12"},
      {"12", "##", kDoorEditKeepText, {"3\r"}, "12"},
      {"", "##", 0, {"a1b2\r"}, "12"},
      {"abc", "##", kDoorEditKeepText, {"\r"}, ""},
      {"Sam", "*****", kDoorEditKeepText, {"\b\x7fx\r"}, "Sx"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[H\x1b[3~\r"}, "am"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[D\x1b[Dx\r"}, "Sxam"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[H\x1b[FZ\r"}, "SamZ"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[H\x1b[C\x1b[C\x1b[3~\r"}, "Sa"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b", "!\r"}, "Sam!"},  // Escape does not cancel
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorControl.localMode = true;
    line->set_dropWhenDrained(false);
    FakeConsole& console = AttachConsole();
    for (const std::string& keys : c.keys) console.Type(keys, 500);
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.text);
    constexpr int kField = 1 + 7 * 16;
    ASSERT_EQ(RunSession([&] { DoorEditString(text, c.mask, 5, 10, kField, kField, ' ', c.flags); }), -1);
    EXPECT_STREQ(text, c.edited) << c.text << " " << c.keys.front();
    std::string shown = c.edited;
    shown.resize(std::strlen(c.mask), ' ');
    EXPECT_EQ(LocalScreen().RowText(5).substr(9, shown.size()), shown) << c.edited;
    EXPECT_EQ(LocalScreen().At(5, 10).attribute, kField);
    EXPECT_EQ(LocalScreen().attribute, kField);
  }
}

TEST_F(SessionScreenTest, TheStatusLineShowsTheCallerOrTheTitleInRows24And25Only) {
  doorControl.callerName = "Jane Public";
  doorControl.callerLocation = "Springfield, IL";
  doorControl.node = 3;
  doorControl.statusTitle = "  Cubeclimber  v1.00";
  doorkit::Screen view;
  doorkit::DrawStatusLine(view);
  const std::string row24 = view.RowText(24);
  EXPECT_NE(row24.find("Jane Public"), std::string::npos);
  EXPECT_NE(row24.find("Springfield, IL"), std::string::npos);
  EXPECT_NE(row24.find("Node 3"), std::string::npos);
  EXPECT_NE(view.RowText(25).find("Time left:"), std::string::npos);
  EXPECT_EQ(view.RowText(23), std::string(80, ' '));

  ASSERT_TRUE(doorkit::HandleSysopKey(doorkey::Function(2)));
  doorkit::DrawStatusLine(view);
  EXPECT_EQ(view.RowText(24).rfind("  Cubeclimber  v1.00", 0), 0u);

  doorControl.statusLineOn = false;
  doorkit::Screen untouched;
  doorkit::DrawStatusLine(untouched);
  EXPECT_EQ(untouched, doorkit::Screen{});
}

TEST_F(SessionScreenTest, TheStatusLineCountsAStartedMinuteAsTheTimeWarningsDo) {
  struct Case {
    std::int64_t secondsLeft;
    std::int64_t elapsedMs;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {30 * 60, 0, "Time left:  30 min"},     {30 * 60, 900, "Time left:  30 min"},
      {30 * 60, 60000, "Time left:  29 min"}, {30 * 60, 120001, "Time left:  28 min"},
      {2 * 60 + 1, 1000, "Time left:   2 min"}, {2 * 60, 59999, "Time left:   2 min"},
      {60, 59999, "Time left:   1 min"},    {0, 0, "Time left:   0 min"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorkit::StartSessionTime(c.secondsLeft);
    clock->Advance(c.elapsedMs);
    doorkit::Screen view;
    doorkit::DrawStatusLine(view);
    EXPECT_EQ(view.RowText(25).substr(1, 18), c.shown) << c.secondsLeft << " s, " << c.elapsedMs << " ms later";
  }
}

TEST_F(SessionScreenTest, AutodetectAsksTheTerminalAndKeepsTheRepliesFromTheProgram) {
  struct Case {
    const char* firstReply;   // to the RIP and cursor queries
    const char* secondReply;  // to the cursor query after the UTF-8 probe
    bool ansi, rip, utf8;
  };
  const std::vector<Case> cases = {
      {"", "", false, false, false},
      {"\x1b[1;1R", "\x1b[1;4R", true, false, false},
      {"\x1b[1;1R", "\x1b[1;2R", true, false, true},
      {"RIPSCRIP015400\x1b[3;5R", "\x1b[3;8R", true, true, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorControl.userAnsi = false;
    line->set_dropWhenDrained(false);
    if (*c.firstReply) line->Type(c.firstReply, 50);
    if (*c.secondReply) line->Type(c.secondReply, 50);
    ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
    EXPECT_EQ(doorControl.userAnsi, c.ansi) << c.firstReply;
    EXPECT_EQ(doorControl.userRip, c.rip) << c.firstReply;
    EXPECT_EQ(doorControl.userUtf8, c.utf8) << c.firstReply;
    EXPECT_EQ(DoorGetKey(false), 0) << c.firstReply;
    EXPECT_NE(line->sent().find("\x1b[!"), std::string::npos);
  }
}

// The time-warning box of the game holds the session for eight seconds.
int warningsShown = 0;
void SlowWarningBox(const char*) {
  ++warningsShown;
  DoorSleep(8000);
}

TEST_F(SessionScreenTest, ATimeWarningDueDuringTheTerminalCheckComesAfterIt) {
  // Two minutes left: the warning is due at once. The terminal answers each query in 0.2 s.
  doorkit::StartSessionTime(120);
  doorControl.timeMessageHook = SlowWarningBox;
  warningsShown = 0;
  line->set_dropWhenDrained(false);
  line->Type("\x1b[1;1R", 200);
  line->Type("\x1b[1;2R", 200);
  ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
  EXPECT_TRUE(doorControl.userAnsi);
  EXPECT_TRUE(doorControl.userUtf8);
  EXPECT_EQ(warningsShown, 0);
  DoorGetKey(false);  // the next wait shows it
  EXPECT_EQ(warningsShown, 1);
}

TEST_F(SessionScreenTest, RepliesToTheTerminalCheckThatComeAfterTheDoorEndsAreDropped) {
  // The terminal answers after the check gave up; the door ends meanwhile.
  doorControl.userAnsi = false;
  line->set_dropWhenDrained(false);
  line->Type("\x1b[1;1R", 1800);
  ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
  EXPECT_FALSE(doorControl.userAnsi);
  EXPECT_EQ(RunSession([] { DoorExit(0, false); }), 0);
  clock->Advance(5000);  // whatever was still to come has come
  bool lost = false;
  std::array<unsigned char, 64> left{};
  EXPECT_EQ(line->Read(left, lost), 0u) << "a reply was left for whoever reads the line next";
}

TEST_F(SessionScreenTest, AutodetectInALocalSessionSetsAnsiWithoutAsking) {
  doorControl.userAnsi = false;
  doorControl.localMode = true;
  DoorAutodetect(0);
  EXPECT_TRUE(doorControl.userAnsi);
  EXPECT_EQ(line->sent(), "");
}

}  // namespace
