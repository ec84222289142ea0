#include <optional>
#include <string>
#include <string_view>

#include "common/shared_file.h"
#include "common/show_screen.h"
#include "support/door_fixture.h"

namespace common {
namespace {

using DoorHelpersTest = testing_support::DoorFixture;

TEST_F(DoorHelpersTest, FatalFileErrorWaitsForAKeyAndEndsWithErrorlevelOne) {
  line->Type("x", 5000);
  line->HangUpAfter(60000);
  EXPECT_EQ(RunSession([] { FatalFileError("CB-USER.DAT"); }), 1);
  EXPECT_FALSE(line->hungUp());
  EXPECT_GE(clock->MonotonicMs(), 5000);  // ended by the key, not by the carrier
  EXPECT_LT(clock->MonotonicMs(), 60000);
  const std::string& sent = line->sent();
  const auto message = sent.find("FILE ERROR:  File Not Found or File cannot be made. (CB-USER.DAT)\r\n");
  ASSERT_NE(message, std::string::npos);
  EXPECT_NE(sent.find("Press Any Key To Exit...", message), std::string::npos);
}

TEST_F(DoorHelpersTest, ShowScreenPicksTheRenditionTheCallersTerminalTakes) {
  using Text = std::optional<std::string_view>;
  struct Case {
    bool userAnsi, userRip;
    Text plain, ansi, rip;
    std::string sent;
  };
  const Text plain = "plain", ansi = "\x1b[1mansi", rip = "!|rip";
  const Case cases[] = {
      {true, true, plain, ansi, rip, "!|rip"},
      {false, true, plain, std::nullopt, rip, "!|rip"},
      {true, false, plain, ansi, rip, "\x1b[1mansi"},
      {false, false, plain, ansi, rip, "plain"},
      {true, true, plain, ansi, std::nullopt, "\x1b[1mansi"},
      {false, false, std::nullopt, ansi, std::nullopt, ""},
      {true, true, std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    doorControl.userAnsi = c.userAnsi;
    doorControl.userRip = c.userRip;
    line->ClearSent();
    ShowScreen(c.plain, c.ansi, c.rip);
    EXPECT_EQ(line->sent(), c.sent);
  }
}

}  // namespace
}  // namespace common
