// The time and inactivity box: its picture, the bell, the eight seconds and what it gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/session/session_internal.h"
#include "hooks_fixture.h"

namespace {

using hooks_testing::HooksFixture;
using hooks_testing::SameScreen;
using hooks_testing::ShowsText;

constexpr unsigned char kLightEdge = 0x10, kShadowEdge = 0x19, kTextColour = 0x1B;

std::string Framed(const std::string& text) { return "\n\r" + text + "\n\r\n\r"; }

const std::string kInactivityWarning = "WARNING: Inactivity timeout in 10 seconds, press a key now to remain online.";
const std::string kInactivityEnd = "Maximum user inactivity time has elapsed, please call again.";
const std::string kMinutesLeft3 = "WARNING: You only have 3 minute(s) remaining for this session.";
const std::string kTimeUp = "Sorry, you have used up of your time for this session.";

// The 76 columns inside the box's frame on its middle row, and a text padded to them.
std::string BoxText(const doorkit::Screen& screen) { return screen.RowText(12).substr(2, 76); }
std::string Padded(std::string text) {
  text.resize(76, ' ');
  return text;
}

// What both screens show while the door sleeps under the box.
struct Shown {
  doorkit::Screen local, caller;
  int sleepMs;
};

class TimeMessageBoxTest : public HooksFixture {
 protected:
  void SetUp() override {
    HooksFixture::SetUp();
    clock->set_onSleep([this](std::int32_t ms) { shown.push_back(Shown{LocalScreen(), CallerScreen(), ms}); });
  }
  std::vector<Shown> shown;
};

TEST_F(TimeMessageBoxTest, TheBoxShowsEightSecondsInItsFrameThenTheScreenIsAsBefore) {
  DrawSomeScreen();
  const doorkit::Screen before = LocalScreen();
  console->ClearWritten();
  const std::string text = Framed(kMinutesLeft3);
  EXPECT_EQ(RunSession([&] { hooks::TimeMessageBox(text.c_str()); }), -1);

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].sleepMs, 8000);
  for (const doorkit::Screen* screen : {&shown[0].local, &shown[0].caller}) {
    EXPECT_TRUE(ShowsText(*screen, 10, 2, "\xda" + std::string(76, '\xc4'), kLightEdge));
    EXPECT_TRUE(ShowsText(*screen, 10, 79, "\xbf", kShadowEdge));
    for (int row : {11, 12, 13}) {
      EXPECT_TRUE(ShowsText(*screen, row, 2, "\xb3", kLightEdge));
      EXPECT_TRUE(ShowsText(*screen, row, 79, "\xb3", kShadowEdge));
    }
    EXPECT_TRUE(ShowsText(*screen, 11, 3, std::string(76, ' '), kLightEdge));
    EXPECT_TRUE(ShowsText(*screen, 12, 3, Padded("   " + kMinutesLeft3), kTextColour));
    EXPECT_TRUE(ShowsText(*screen, 14, 2, "\xc0", kLightEdge));
    EXPECT_TRUE(ShowsText(*screen, 14, 3, std::string(76, '\xc4') + "\xd9", kShadowEdge));
    for (int row = 10; row <= 14; ++row) {
      EXPECT_EQ(screen->At(row, 1), before.At(row, 1));
      EXPECT_EQ(screen->At(row, 80), before.At(row, 80));
    }
  }
  EXPECT_EQ(std::count(line->sent().begin(), line->sent().end(), '\a'), 1);
  EXPECT_EQ(console->written().find('\a'), std::string::npos);  // the bell is the caller's only
  EXPECT_TRUE(SameScreen(LocalScreen(), before));
  EXPECT_TRUE(SameScreen(CallerScreen(), before));
  EXPECT_EQ(text, Framed(kMinutesLeft3));
}

TEST_F(TimeMessageBoxTest, EachKitTextIsShownWithoutItsLineBreaksAndShortOnesIndented) {
  struct Case {
    std::string text, shown;
  };
  const std::vector<Case> cases = {
      {kInactivityWarning, kInactivityWarning},  // 76 characters: no room for the indent
      {kInactivityEnd, "   " + kInactivityEnd},
      {kMinutesLeft3, "   " + kMinutesLeft3},
      {kTimeUp, "   " + kTimeUp},
  };
  for (const Case& c : cases) {
    shown.clear();
    const std::string text = Framed(c.text);
    EXPECT_EQ(RunSession([&] { hooks::TimeMessageBox(text.c_str()); }), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(BoxText(shown[0].caller), Padded(c.shown));
  }
}

// A caller with neither ANSI nor AVATAR (as at the ANSI question) cannot be shown a box in
// place: the text comes as lines of their own, with the bell, and no frame characters.
TEST_F(TimeMessageBoxTest, APlainTerminalGetsTheTextAsALine) {
  doorControl.userAnsi = false;
  doorControl.userAvatar = false;
  line->ClearSent();
  const std::string text = Framed(kInactivityWarning);
  EXPECT_EQ(RunSession([&] { hooks::TimeMessageBox(text.c_str()); }), -1);
  EXPECT_EQ(line->sent(), "\a" + text);
}

// Through the kit's own inactivity clock: the warning box eats eight of the ten seconds of
// warning, a key typed meanwhile still keeps the caller on line, a later warning reads as the
// first, and the end of the limit shows its box before the door ends with errorlevel 4.
TEST_F(TimeMessageBoxTest, InactivityWarningsComeAgainAlikeAndTheLimitEndsTheDoor) {
  doorControl.inactivitySeconds = 30;
  doorkit::StartSessionTime(3600);
  Caller("k", 27000);  // during the first box
  Caller("k", 50000);  // during the second
  const int errorlevel = RunSession([] {
    for (;;) DoorGetKey(true);
  });
  EXPECT_EQ(errorlevel, 4);
  std::vector<std::string> texts;
  for (const Shown& s : shown) texts.push_back(BoxText(s.caller));
  EXPECT_EQ(texts, (std::vector<std::string>{kInactivityWarning, kInactivityWarning, kInactivityWarning,
                                             Padded("   " + kInactivityEnd)}));
  EXPECT_EQ(clock->MonotonicMs(), 56000 + 30000 + 8000);
}

}  // namespace
