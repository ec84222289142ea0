// Nodes of one BBS as real processes sharing one working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../common/other_node.h"
#include "common/shared_file.h"
#include "standings/open_or_make.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/clock.h"
#include "standings/player_record.h"
#include "standings/winners_history.h"
#include "standings_fixture.h"

namespace standings {
namespace {

using common_testing::OtherNode;
using standings_testing::Record;

class MultiNodeTest : public standings_testing::StandingsFixture {
 protected:
  // This process as a node of its own: the kit on the system clock, so that waiting for
  // another node takes real time, and the caller's keys ready on the line.
  void BecomeNode(const std::string& caller, std::string_view keys) {
    doorkit::InstallClock(doorkit::MakeSystemClock());
    clock = nullptr;
    auto keyLine = std::make_unique<testing_support::FakeLine>(lineClock_);
    keyLine->Type(keys);
    line = keyLine.get();
    doorkit::InstallLine(std::move(keyLine));
    doorControl.callerName = caller;
  }

  // Starts a node that, once let go, runs `session` as `caller`; a session that ends itself
  // makes the process end with 3.
  std::unique_ptr<OtherNode> StartNode(const std::string& caller, void (*session)()) {
    return std::make_unique<OtherNode>([this, caller, session](OtherNode& self) {
      self.AwaitGo();
      BecomeNode(caller, "   ");
      if (RunSession(session) != -1) std::_Exit(3);
    });
  }

  static void Arrive() { FindOrCreatePlayer(); }
  static void ResetAndArrive() {
    CheckMonthlyReset();
    FindOrCreatePlayer();
  }

  // The names in the player file after its header, in order.
  static std::vector<std::string> Players(const std::string& file) {
    std::vector<std::string> names;
    for (std::size_t at = kPlayerRecordSize; at + kPlayerRecordSize <= file.size(); at += kPlayerRecordSize)
      names.emplace_back(file.c_str() + at);
    return names;
  }

 private:
  testing_support::FakeClock lineClock_;
};

TEST_F(MultiNodeTest, PlayersMadeAtOnceAllEndUpInTheFileWholeAndOnceEach) {
  constexpr int kNodes = 6;
  std::vector<std::unique_ptr<OtherNode>> nodes;
  for (int i = 0; i < kNodes; ++i) nodes.push_back(StartNode("Player " + std::to_string(i), Arrive));
  for (auto& node : nodes) node->Go();
  for (auto& node : nodes) EXPECT_TRUE(node->Finish());

  BecomeNode("", "");
  const std::string file = ReadFile("CB-USER.DAT").value_or("");
  ASSERT_EQ(file.size(), (kNodes + 1) * kPlayerRecordSize);
  EXPECT_EQ(file.substr(0, kPlayerRecordSize), Record("", TodayString()));
  std::vector<std::string> names = Players(file);
  std::sort(names.begin(), names.end());
  for (int i = 0; i < kNodes; ++i) EXPECT_EQ(names[static_cast<std::size_t>(i)], "Player " + std::to_string(i));
}

TEST_F(MultiNodeTest, ANodeWaitsForTheFileWhileAnotherHoldsIt) {
  BecomeNode("Waiting Caller", " ");  // a key typed ahead: the caller is still there
  WriteFile("CB-USER.DAT", Record("", TodayString()));
  OtherNode holder([](OtherNode& self) {
    auto held = common::OpenWithRetry("CB-USER.DAT", "r+b");
    if (!held) std::_Exit(3);
    self.Signal();
    common_testing::SleepMs(300);
  });
  ASSERT_TRUE(holder.AwaitSignal());
  EXPECT_EQ(RunSession(Arrive), -1);
  EXPECT_TRUE(holder.Finish());
  EXPECT_EQ(Players(ReadFile("CB-USER.DAT").value_or("")), std::vector<std::string>{"Waiting Caller"});
}

TEST_F(MultiNodeTest, NodesStartingDuringTheMonthlyResetCloseTheMonthOnce) {
  BecomeNode("", "");
  const std::string today = TodayString();
  const int month = std::atoi(today.substr(0, 2).c_str());
  char lastMonth[32];
  std::snprintf(lastMonth, sizeof lastMonth, "%2d- 1-2026", month == 1 ? 12 : month - 1);
  WriteFile("CB-USER.DAT", Record("", lastMonth) + Record("Old Winner", lastMonth, 900));

  constexpr int kNodes = 4;
  std::vector<std::unique_ptr<OtherNode>> nodes;
  for (int i = 0; i < kNodes; ++i) nodes.push_back(StartNode("Node " + std::to_string(i), ResetAndArrive));
  for (auto& node : nodes) node->Go();
  for (auto& node : nodes) EXPECT_TRUE(node->Finish());

  const std::string history = ReadFile("MONTH.DAT").value_or("");
  ASSERT_EQ(history.size(), kHistorySize);
  EXPECT_NE(std::string(history.c_str()).find("Old Winner"), std::string::npos);
  EXPECT_EQ(history.find_first_not_of('\0', kHistoryEntrySize), std::string::npos);  // one entry only
  const std::string file = ReadFile("CB-USER.DAT").value_or("");
  EXPECT_EQ(file.substr(0, kPlayerRecordSize), Record("", today));
  EXPECT_EQ(Players(file).size(), static_cast<std::size_t>(kNodes));
}

TEST_F(MultiNodeTest, EachNodeShowsTheScoreBoardItWroteWhileAnotherWritesItsOwn) {
  BecomeNode("", "");
  WriteFile("CB-USER.DAT", Record("", TodayString()) + Record("Ann Example", TodayString(), 1500));
  OtherNode otherNode([this](OtherNode& self) {
    line->set_dropWhenDrained(false);  // this node's caller stays while it waits for the file
    self.Signal();
    for (int i = 0; i < 2000; ++i) {
      auto scores = common::OpenWithRetry("scores.tmp", "wt");
      if (!scores) continue;
      scores.file->Write("ANOTHER NODE'S BOARD\n");
      scores.file->Close();
    }
  });
  ASSERT_TRUE(otherNode.AwaitSignal());
  // The sessions follow one another on one line: each leaves its board on the caller's screen.
  for (int session = 0; session < 30; ++session) {
    // A key typed ahead keeps the caller on the line while the node waits for the file; the
    // caller hangs up once the board is shown.
    line->Type(" ");
    RunSession([] { ShowScoreBoard(); });
    const doorkit::Screen screen = CallerScreen();
    std::string rows;
    for (int row = 1; row <= doorkit::kScreenRows; ++row) rows += screen.RowText(row);
    EXPECT_NE(rows.find("Ann Example"), std::string::npos);
  }
  EXPECT_FALSE(CallerWasShown("ANOTHER NODE"));
  EXPECT_TRUE(otherNode.Finish());
}

// Nodes whose callers end at the same moment all write, show and delete scores.tmp under the
// one name: each finds the board another node made, or its deletion, and none gets a FILE ERROR.
TEST_F(MultiNodeTest, SixtyFourNodesEndingTogetherAllShowTheirScoreBoards) {
  constexpr int kNodes = 64;
  constexpr int kBoardsEach = 5;
  BecomeNode("", "");
  WriteFile("CB-USER.DAT", Record("", TodayString()) + Record("Ann Example", TodayString(), 1500));
  std::vector<std::unique_ptr<OtherNode>> nodes;
  for (int i = 0; i < kNodes; ++i)
    nodes.push_back(std::make_unique<OtherNode>([this](OtherNode& self) {
      self.AwaitGo();
      for (int board = 0; board < kBoardsEach; ++board) {
        // Each board ends a session of its own; a key typed ahead keeps the caller on the line
        // while the node waits for the file, and the caller hangs up once the board is shown.
        DoorFixture::SetUp();
        BecomeNode("Node", " ");
        RunSession([] { ShowScoreBoard(); });
        if (CallerWasShown("FILE ERROR") || !CallerWasShown("Ann Example")) std::_Exit(3);
      }
    }));
  for (auto& node : nodes) node->Go();
  int failed = 0;
  for (auto& node : nodes) failed += node->Finish() ? 0 : 1;
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(ReadFile("scores.tmp"));  // each board deleted once shown
}

// The score board's file while other nodes make and delete it as fast as they can: each open
// finds the board of another node, or its deletion, or neither, and always gets a file.
TEST_F(MultiNodeTest, TheScoreBoardsFileIsHadWhateverOtherNodesDoMeanwhile) {
  constexpr int kOtherNodes = 8;
  constexpr int kBoards = 2000;
  BecomeNode("", "");
  std::vector<std::unique_ptr<OtherNode>> nodes;
  for (int i = 0; i < kOtherNodes; ++i)
    nodes.push_back(std::make_unique<OtherNode>([this](OtherNode& self) {
      BecomeNode("Node", "");
      line->set_dropWhenDrained(false);
      self.Signal();
      for (int board = 0; board < kBoards; ++board) {
        const auto scores = OpenOrMake("scores.tmp", {});
        if (!scores) std::_Exit(3);
        scores->Delete();
        scores->Close();
      }
    }));
  for (auto& node : nodes) EXPECT_TRUE(node->AwaitSignal());
  int failed = 0;
  for (auto& node : nodes) failed += node->Finish() ? 0 : 1;
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(ReadFile("scores.tmp"));
}

}  // namespace
}  // namespace standings
