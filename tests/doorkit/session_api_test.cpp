// What a door asks of the running session beyond door.h: the caller's time left, the log and
// the caller's terminal, after DoorInit from a command line.
#include "doorkit/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace {

class SessionApiTest : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    directory_.emplace("session-api");
    line->set_dropWhenDrained(false);
  }
  void TearDown() override {
    directory_.reset();
    DoorFixture::TearDown();
  }
  int Start() {
    return RunDoor([](int argc, char** argv) {
      DoorParseCommandLine(argc, argv);
      DoorInit();
    }, {"-USERNAME", "Jane", "-TIMELEFT", "5"});
  }
  std::optional<testing_support::ScratchWorkingDirectory> directory_;
};

TEST_F(SessionApiTest, TimeLeftRunsDownWithTheClockAndTheLogTakesTheDoorsLines) {
  EXPECT_EQ(DoorSecondsLeft(), 0);  // before DoorInit
  ASSERT_EQ(Start(), -1);
  EXPECT_EQ(DoorSecondsLeft(), 300);
  clock->Advance(61000);
  EXPECT_EQ(DoorSecondsLeft(), 239);
  EXPECT_FALSE(DoorCallerAbilities().Any());  // the terminal never said
  DoorLog("Wall\tread\r\nby Jane");
  std::ifstream in("DOOR.LOG");
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(log.find("  Wall read  by Jane\n"), std::string::npos) << log;
}

}  // namespace
