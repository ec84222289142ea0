// The game's real session on the terminals callers have, judged by an independent emulator
// (pyte) at every write: 80 x 25, 80 x 24 (drawn in its 24 rows, nothing scrolled) and
// 120 x 40, each with every set of abilities beyond the ANSI.SYS subset, in CP437 and UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "doorkit/kit_internal.h"
#include "game_fixture.h"
#include "support/pyte_screen.h"
#include "support/screen_compare.h"

namespace {

using testing_support::CallerCapabilities;

struct CallerTerminal {
  const char* name;
  int knownRows;  // what the door learns of the caller's height (0: nothing)
  testing_support::PyteOptions options;
};
using testing_support::PyteTerminal;
const CallerTerminal kTerminals[] = {
    {"Unsaid80x25", 0, {PyteTerminal::kBbs, false, 80, 25}},
    {"Bbs80x24", 24, {PyteTerminal::kBbs, false, 80, 24}},
    {"Xterm80x24", 24, {PyteTerminal::kXterm, false, 80, 24}},
    {"Xterm120x40", 40, {PyteTerminal::kXterm, false, 120, 40}},
    {"PageLength23", 23, {PyteTerminal::kBbs, false, 80, 25}},  // a drop file's page length, no window's
};

void PrintTo(const CallerTerminal& terminal, std::ostream* out) { *out << terminal.name; }

// Each case runs in a process of its own (the kit's state is the process's).
class CallerTerminalsTest : public game_testing::GameFixture,
                            public ::testing::WithParamInterface<std::tuple<CallerTerminal, CallerCapabilities>> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    const auto& [terminal, capabilities] = GetParam();
    doorkit::Kit().session.callerRows = terminal.knownRows;
    doorkit::Kit().session.callerAbilities = capabilities.abilities;
    doorControl.userUtf8 = capabilities.utf8;
  }

  // At every write to the line, pyte as the caller's terminal shows the program's screen in the
  // rows the terminal has.
  void ExpectEveryWriteShowsTheProgramsScreen() {
    const auto& [terminal, capabilities] = GetParam();
    const std::string& sent = line->sent();  // first: it sends what is pending
    const auto& ends = line->writeEnds();
    const testing_support::PyteOptions options = testing_support::WithCapabilities(terminal.options, capabilities);
    const auto screens = testing_support::PyteScreens(sent, std::vector<std::size_t>(ends.begin(), ends.end() - 1), options);
    ASSERT_EQ(screens.size(), ends.size()) << "python3 with pyte is needed (scripts/install-deps.sh)";
    for (std::size_t i = 0; i < ends.size(); ++i) {
      doorkit::Screen got = screens[i];
      const doorkit::Screen program =
          testing_support::InRowsOf(line->programScreensAtWrites()[i], std::min(options.rows, 25), got);
      got.attribute = program.attribute;
      got.lineWrap = program.lineWrap;
      ASSERT_EQ(testing_support::DescribeDifference(program, got, true), "") << "at write " << i;
    }
  }
};

TEST_P(CallerTerminalsTest, EveryWriteShowsTheProgramsScreenInTheRowsTheCallerHas) {
  EXPECT_EQ(PlayTitleHelpAndAGame(), -1);
  ASSERT_GT(line->writeEnds().size(), 40u);
  ExpectEveryWriteShowsTheProgramsScreen();
  // What the BBS sends after the door is drawn in ASCII: the caller is not left in the
  // line-drawing set.
  const std::string& sent = line->sent();
  const std::size_t shiftOut = sent.rfind('\x0e');
  if (shiftOut != std::string::npos) {
    EXPECT_GT(sent.rfind('\x0f'), shiftOut);
  }
}

// Text that scrolls the program's screen (a caller of 24 rows has no row 25 to scroll from, one
// of 40 would not scroll there): each write shows the program's rows that the caller has.
TEST_P(CallerTerminalsTest, TextThatScrollsShowsTheProgramsScreen) {
  line->set_dropWhenDrained(false);
  EXPECT_EQ(RunSession([] {
              DoorSetCursor(1, 1);
              for (int n = 1; n <= 40; ++n) {
                DoorPrintf("Line %d of the text\r\n", n);
                if (n % 7 == 0) DoorKernel();  // a frame now and then, as a program that waits for keys
              }
              DoorKernel();
            }),
            -1);
  ASSERT_GE(line->writeEnds().size(), 5u);
  ExpectEveryWriteShowsTheProgramsScreen();
}

// -ANSISYS: whatever the terminal check found, the caller gets the ANSI.SYS subset.
class ForcedSubsetTest : public game_testing::GameFixture {};

TEST_F(ForcedSubsetTest, NoRepeatEraseRegionOrLineDrawingReachesTheCaller) {
  doorkit::Kit().session.callerAbilities = {true, true, true, true};
  doorControl.userUtf8 = true;
  doorkit::Kit().session.options.ansiSysOnly = true;
  EXPECT_EQ(PlayTitleHelpAndAGame(), -1);
  EXPECT_FALSE(std::regex_search(line->sent(), std::regex("\x1b\\[[0-9;]*[bXr]")));
  EXPECT_EQ(line->sent().find_first_of("\x0e\x0f"), std::string::npos);
  doorkit::Kit().session.options.ansiSysOnly = false;
  EXPECT_EQ(PlayTitleHelpAndAGame(), -1);  // and without it, the abilities are used
  EXPECT_TRUE(std::regex_search(line->sent(), std::regex("\x1b\\[[0-9;]*[bX]")));
  EXPECT_NE(line->sent().find("\x1b)0\x0e"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, CallerTerminalsTest,
                         ::testing::Combine(::testing::ValuesIn(kTerminals), ::testing::ValuesIn(testing_support::CallerCapabilitySets())),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

}  // namespace
