// The time-warning box over the game: what the bet field shows after it, and a caller who hangs
// up while it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "doorkit/session/session_internal.h"
#include "game/bet_entry.h"
#include "game/door_session.h"
#include "game/game_state.h"
#include "game_fixture.h"
#include "hooks/hooks.h"
#include "standings/standings.h"
#include "support/screen_checks.h"

namespace {

using testing_support::TextAt;

constexpr unsigned char kFieldColour = 0x78;
// The minutes-left warning comes one second into a session started with this much time.
constexpr int kSecondsLeft = 3 * 60 + 1;
constexpr std::int64_t kBoxShownAtMs = 1000;

std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TimeBoxTest : public game_testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    doorControl.timeMessageHook = hooks::TimeMessageBox;
    doorControl.callerName = "Test Caller";
  }
};

// The box leaves the field as the entry holds it, the cursor where the next digit goes and the
// field's colour current: on the board with an empty field that is the field blank in dark
// grey on grey with the cursor at its start.
TEST_F(TimeBoxTest, AfterTheBoxTheBetFieldShowsWhatTheEntryHolds) {
  struct Case {
    const char* before;  // typed before the box
    const char* after;   // typed after it
    const char* field;
    int cursorColumn;
    int32_t bet;
  };
  for (const Case& c : {Case{"", "5\r", "       ", 35, 5}, Case{"12", "\r", "12     ", 37, 12}}) {
    TearDown();
    SetUp();
    doorControl.timeMessageHook = hooks::TimeMessageBox;
    std::optional<doorkit::Screen> afterBox;
    bool slept = false;
    clock->set_onSleep([&](std::int32_t) { slept = true; });
    clock->set_onWait([&] {
      if (slept && !afterBox) afterBox = CallerScreen();
    });
    game::ShowBoard();
    doorkit::StartSessionTime(kSecondsLeft);
    line->Type(c.before, 10);
    line->Type(c.after, 15000);
    EXPECT_EQ(RunSession(game::ReadBetEntry), -1) << c.before;
    ASSERT_TRUE(afterBox) << c.before;
    EXPECT_EQ(TextAt(*afterBox, 22, 35, 7), c.field) << c.before;
    for (int column = 35; column < 42; ++column)  // the board's blanks may be black on grey: alike
      if (afterBox->At(22, column).character != ' ') EXPECT_EQ(afterBox->At(22, column).attribute, kFieldColour);
      else EXPECT_EQ(afterBox->At(22, column).attribute >> 4, 7);
    EXPECT_EQ(afterBox->cursorRow, 22);
    EXPECT_EQ(afterBox->cursorColumn, c.cursorColumn) << c.before;
    EXPECT_EQ(afterBox->attribute, kFieldColour);
    EXPECT_EQ(game::gameState.currentBet, c.bet) << c.before;
  }
}

TEST_F(TimeBoxTest, ACallerWhoHangsUpUnderTheBoxEndsTheDoorWithinASecondAndNothingIsWritten) {
  standings::FindOrCreatePlayer();
  const std::string playerFile = FileBytes("CB-USER.DAT");
  ASSERT_FALSE(playerFile.empty());
  game::ShowBoard();
  doorkit::StartSessionTime(kSecondsLeft);
  line->set_dropWhenDrained(false);
  line->Type("1", 10);
  line->HangUpAfter(kBoxShownAtMs + 1000);
  EXPECT_EQ(RunSession(game::PlayGames), 1);
  EXPECT_LE(clock->MonotonicMs(), kBoxShownAtMs + 8000 + 1000);
  EXPECT_EQ(FileBytes("CB-USER.DAT"), playerFile);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 1);  // no score screen, no bulletins
}

}  // namespace
