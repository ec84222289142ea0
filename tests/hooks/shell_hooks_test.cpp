// The caller's screen around the sysop's shell, run on an attached sysop console.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hooks_fixture.h"

namespace {

using hooks_testing::HooksFixture;
using hooks_testing::SameScreen;
using hooks_testing::ShowsText;

constexpr unsigned char kBrightRedOnBlack = 0x0C;

class ShellHooksTest : public HooksFixture {};

TEST_F(ShellHooksTest, TheCallerSeesTheWaitMessageOnBlackThenTheScreenOfBefore) {
  DrawSomeScreen();
  const doorkit::Screen before = LocalScreen();
  std::optional<doorkit::Screen> during;
  console->RunShellsFor(5000, [&] { during = CallerScreen(); });
  Sysop("\x1b" "j", 10);
  Caller("k", 8000);
  EXPECT_EQ(RunUntilKey('k'), -1);

  EXPECT_EQ(console->shellsRun(), 1);
  ASSERT_TRUE(during);
  EXPECT_TRUE(ShowsText(*during, 1, 1, "The sysop has gone to the system prompt; please wait a moment...",
                        kBrightRedOnBlack));
  for (int row = 2; row <= 25; ++row)
    EXPECT_TRUE(ShowsText(*during, row, 1, std::string(row == 25 ? 79 : 80, ' '), kBrightRedOnBlack)) << row;
  EXPECT_TRUE(SameScreen(CallerScreen(), before));
  EXPECT_TRUE(SameScreen(LocalScreen(), before));
}

// A terminal without cursor codes (the ANSI question still open) cannot be given its screen
// back after the shell: it keeps what it shows, and the kit's texts follow on lines below.
TEST_F(ShellHooksTest, APlainTerminalKeepsItsScreenAndGetsTheTextsBelow) {
  doorControl.userAnsi = false;
  doorControl.userAvatar = false;
  DoorPrintf("Does your communications program support ANSI graphics? (Y/N) : ");
  line->ClearSent();
  console->RunShellsFor(5000);
  Sysop("\x1b" "j", 10);
  Caller("k", 8000);
  EXPECT_EQ(RunUntilKey('k'), -1);
  EXPECT_EQ(console->shellsRun(), 1);
  EXPECT_EQ(line->sent().find('\f'), std::string::npos);
  EXPECT_EQ(line->sent().find("\r\nThe sysop has gone to the system prompt"), 0u);
}

}  // namespace
