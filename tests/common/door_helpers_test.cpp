/*
 * Drives the door's fatal file error and its screen display through a fixture that supplies the
 * line, the clock and the two screens. The first test lets a session end itself and then reads the
 * exit code, the clock and both screens. The second shows the same screen in up to three
 * renditions under different terminal flags and compares what went down the line with what the
 * local screen shows.
 */
#include <optional>
#include <string>
#include <string_view>

#include "common/shared_file.h"
#include "common/show_screen.h"
#include "support/door_fixture.h"

namespace common {
namespace {

using DoorHelpersTest = testing_support::DoorFixture;

// The text of a row from column 1, with the attribute of each of its characters checked.
void ExpectRow(const doorkit::Screen& screen, int row, std::string_view text, unsigned char attribute) {
  // Only the first text.size() columns are compared, so whatever follows on the row passes
  // unchecked.
  EXPECT_EQ(screen.RowText(row).substr(0, text.size()), text) << "row " << row;
  for (int column = 1; column <= static_cast<int>(text.size()); ++column)
    EXPECT_EQ(screen.At(row, column).attribute, attribute) << "row " << row << " column " << column;
}

TEST_F(DoorHelpersTest, FatalFileErrorShowsTheNameWaitsForAKeyAndEndsWithErrorlevelOne) {
  DoorPrintf("\r\n\r\nwhat was on the screen");
  // Both events are set up before the session starts, since control returns here only after
  // FatalFileError has ended it.
  line->Type("x", 5000);
  line->HangUpAfter(60000);
  EXPECT_EQ(RunSession([] { FatalFileError("CB-USER.DAT"); }), 1);
  EXPECT_FALSE(line->hungUp());
  EXPECT_GE(clock->MonotonicMs(), 5000);  // ended by the key, not by the carrier
  EXPECT_LT(clock->MonotonicMs(), 60000);
  for (const doorkit::Screen& screen : {CallerScreen(), LocalScreen()}) {
    ExpectRow(screen, 1, "FILE ERROR:  File Not Found or File cannot be made. (CB-USER.DAT)", 0x0C);
    ExpectRow(screen, 2, "Press Any Key To Exit...", 0x0C);
    EXPECT_EQ(screen.RowText(3), std::string(80, ' '));  // cleared first
  }
}

TEST_F(DoorHelpersTest, ShowScreenPicksTheRenditionTheCallersTerminalTakes) {
  using Text = std::optional<std::string_view>;
  struct Case {
    bool userAnsi, userRip;
    Text plain, ansi, rip;
    std::string_view sent, local;  // bytes sent; row 1 of the local screen
  };
  const Text plain = "plain", ansi = "\x1b[1mansi", rip = "!|rip";
  // RIP goes before ANSI and ANSI before plain, as far as the caller's flags and the given texts
  // allow. The local screen never gets RIP: in the first case the caller is sent "!|rip" while row
  // 1 shows "ansi".
  const Case cases[] = {
      {true, true, plain, ansi, rip, "!|rip", "ansi"},
      {false, true, plain, std::nullopt, rip, "!|rip", "plain"},
      {false, true, std::nullopt, std::nullopt, rip, "!|rip", ""},
      {true, false, plain, ansi, rip, "\x1b[1mansi", "ansi"},
      {false, false, plain, ansi, rip, "plain", "plain"},
      {true, true, plain, ansi, std::nullopt, "\x1b[1mansi", "ansi"},
      {false, false, std::nullopt, ansi, std::nullopt, "", ""},
      {true, true, std::nullopt, std::nullopt, std::nullopt, "", ""},
  };
  line->set_dropWhenDrained(false);  // the caller stays while DoorKernel sends what is buffered
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    doorControl.userAnsi = c.userAnsi;
    doorControl.userRip = c.userRip;
    DoorSetAttrib(0x07);
    DoorClearScreen();
    // Has to follow the attribute and clear calls, or bytes they put on the line would count as
    // part of the screen.
    line->ClearSent();
    ShowScreen(c.plain, c.ansi, c.rip);
    DoorKernel();  // what is buffered goes out
    EXPECT_EQ(line->sent(), c.sent);
    // One column more than the text is compared, so leftovers after it would show; an empty text
    // expects a blank in column 1.
    EXPECT_EQ(LocalScreen().RowText(1).substr(0, c.local.size() + 1), std::string(c.local) + " ");
  }
}

}  // namespace
}  // namespace common
