// No shared file is held while the door waits for the caller: a node waiting for a key, after
// the user count or on the FILE ERROR screen, leaves the player file free for every other node.
// The waiting node is a real process on a real line (pipes), the other node this test.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "../common/other_node.h"
#include "common/shared_file.h"
#include "config/game_settings.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/clock.h"
#include "game/door_session.h"
#include "game_fixture.h"
#include "standings/standings.h"

namespace {

using common_testing::OtherNode;

class KeyWaitTest : public game_testing::GameFixture {
 protected:
  // Runs `session` in another process whose caller is on pipes; returns once that process has
  // sent `shown` (it then waits for a key), with `node` set. The key is this test's to send.
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_EQ(::pipe(toNode_), 0);
    ASSERT_EQ(::pipe(fromNode_), 0);
  }
  int toNodeInput() const { return toNode_[1]; }

  void StartWaitingNode(const std::function<void()>& session) {
    node_ = std::make_unique<OtherNode>([this, session](OtherNode&) {
      doorkit::InstallClock(doorkit::MakeSystemClock());
      doorkit::InstallLine(doorkit::MakeStdioLine(toNode_[0], fromNode_[1]));
      RunSession(session);
    });
    ::close(toNode_[0]);
    ::close(fromNode_[1]);
    toNode_[0] = fromNode_[1] = -1;
    // The node waits for its key once its screen has gone out and nothing more comes.
    std::size_t sent = 0;
    char buffer[4096];
    for (;;) {
      pollfd ready{fromNode_[0], POLLIN, 0};
      if (::poll(&ready, 1, sent == 0 ? 5000 : 300) == 0) break;
      const ssize_t n = ::read(fromNode_[0], buffer, sizeof buffer);
      ASSERT_GT(n, 0) << "the node ended before it waited for a key";
      sent += static_cast<std::size_t>(n);
    }
    ASSERT_GT(sent, 0u) << "the node showed nothing";
  }

  // The milliseconds this node takes to open the player file while the other waits for its key.
  static double MsToOpenPlayerFile() {
    const auto start = std::chrono::steady_clock::now();
    common::OpenResult opened = common::OpenWithRetry("CB-USER.DAT", "r+b");
    EXPECT_TRUE(opened) << "the player file stayed locked";
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  void TearDown() override {
    if (node_) {
      (void)::write(toNode_[1], "  ", 2);
      node_->Finish();
    }
    for (const int fd : {toNode_[0], toNode_[1], fromNode_[0], fromNode_[1]})
      if (fd >= 0) ::close(fd);
    GameFixture::TearDown();
  }

  int toNode_[2] = {-1, -1};
  int fromNode_[2] = {-1, -1};
  std::unique_ptr<OtherNode> node_;
};

void WritePlayerFile() {
  std::ofstream("CB-USER.DAT", std::ios::binary) << std::string(3 * 65, '\0');
}

TEST_F(KeyWaitTest, TheUserCountLeavesThePlayerFileFreeWhileItWaits) {
  WritePlayerFile();
  ASSERT_EQ(::write(toNodeInput(), "~", 1), 1);
  StartWaitingNode(game::ShowTitle);  // "~" at the title: the count, then its key wait
  const double ms = MsToOpenPlayerFile();
  EXPECT_LT(ms, 1000.0);
}

TEST_F(KeyWaitTest, TheFileErrorScreenLeavesThePlayerFileFreeWhileItWaits) {
  WritePlayerFile();
  config::gameSettings.ansiBulletin = "no such directory/cubeclmb.ans";
  StartWaitingNode([] { standings::ShowScoreBoard(); });
  const double ms = MsToOpenPlayerFile();
  EXPECT_LT(ms, 1000.0);
}

}  // namespace
