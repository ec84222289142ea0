// The caller's stream of real game screens, judged by an independent emulator (pyte): at every
// wait the caller's terminal shows exactly the program's screen (in its first 80 columns on a wider
// one), and a typed digit costs a byte.
#include <gtest/gtest.h>

#include <string>

#include "game/bet_entry.h"
#include "game/door_session.h"
#include "game/play_game.h"
#include "game_fixture.h"
#include "support/pyte_screen.h"
#include "support/screen_compare.h"

namespace {

class CallerStreamTest : public game_testing::GameFixture {};

TEST_F(CallerStreamTest, EveryWaitShowsTheProgramsScreen) {
  EXPECT_EQ(PlayTitleHelpAndAGame(), -1);
  const std::string& sent = line->sent();  // with what the end of the game drew after its last wait
  const auto& ends = line->writeEnds();
  ASSERT_GT(ends.size(), 40u);
  std::vector<std::size_t> cuts(ends.begin(), ends.end() - 1);
  for (const auto& terminal : testing_support::CallerTerminals()) {
    const auto screens = testing_support::PyteScreens(sent, cuts, terminal.options);
    ASSERT_EQ(screens.size(), ends.size()) << "python3 with pyte is needed (scripts/install-deps.sh)";
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const doorkit::Screen& program = line->programScreensAtWrites()[i];
      doorkit::Screen got = screens[i];
      got.attribute = program.attribute;
      got.lineWrap = program.lineWrap;
      ASSERT_EQ(testing_support::DescribeDifference(program, got, true), "") << "at write " << i << " (" << terminal.name << ")";
    }
  }
}

TEST_F(CallerStreamTest, ATypedDigitIsOneByte) {
  TypeKeys("x");
  RunSession(game::ShowBoard);
  TypeKeys("1234\r");
  line->ClearSent();
  EXPECT_EQ(RunSession(game::ReadBetEntry), -1);
  const std::string& sent = line->sent();
  const auto& ends = line->writeEnds();
  ASSERT_GE(ends.size(), 5u);  // the prompt, then one write for each digit
  // The first digit also gives the field the entry's colour; each one after it is one byte.
  for (std::size_t digit = 1; digit < 4; ++digit)
    EXPECT_EQ(sent.substr(ends[digit], ends[digit + 1] - ends[digit]), std::string(1, static_cast<char>('1' + digit)));
}

}  // namespace
