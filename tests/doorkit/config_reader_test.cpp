/*
 * Puts small configuration files in a scratch working directory and runs DoorReadConfig on them
 * inside RunSession. The fixture's hook records every keyword it is given as KEYWORD=value in
 * keywordsSeen, and the tests compare that list, the kit's own settings and the errorlevel, where
 * -1 means that the door was not ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/kit_internal.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Kept outside the fixture because the hook's lambda captures nothing. It outlives a test, so
// SetUp empties it.
std::vector<std::string> keywordsSeen;

class ConfigReaderTest : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    keywordsSeen.clear();
    scratch_.emplace("config");
    dir_ = scratch_->path();
    doorControl.configKeywordHook = [](const char* keyword, const char* value) {
      keywordsSeen.push_back(std::string(keyword) + "=" + value);
    };
  }
  void TearDown() override {
    scratch_.reset();
    DoorFixture::TearDown();
  }
  // Binary mode keeps the line ends, or a missing last one, just as the test gives them.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  std::optional<testing_support::ScratchWorkingDirectory> scratch_;
  fs::path dir_;
};

TEST_F(ConfigReaderTest, EveryKeywordLineReachesTheHookInUpperCaseAfterTheKitsOwnHandling) {
  // The file's name is in upper case and the one asked for in lower case. The last line has no
  // line end and no value, yet reaches the hook as UNKNOWN=.
  Write("CUBECLMB.CFG", "GamesPerDay 7\r\n; comment\r\nmaximumdoortime 30\r\nSysopName Sam Sysop\r\nMaximumDoorTime 20\r\nUnknown");
  doorControl.configFileName = "cubeclmb.cfg";
  ASSERT_EQ(RunSession(DoorReadConfig), -1);
  EXPECT_EQ(keywordsSeen, (std::vector<std::string>{"GAMESPERDAY=7", "MAXIMUMDOORTIME=30", "SYSOPNAME=Sam Sysop",
                                                    "MAXIMUMDOORTIME=20", "UNKNOWN="}));
  EXPECT_EQ(doorkit::Kit().session.settings.maximumDoorMinutes, 20);
}

TEST_F(ConfigReaderTest, ADosPathFallsBackToTheBareFileNameInTheWorkingDirectory) {
  Write("cubeclmb.cfg", "GamesPerDay 3\n");
  for (const char* name : {"C:\\BBS\\DOORS\\CUBECLMB.CFG", "D:CUBECLMB.CFG"}) {
    // Both names lead to the same file, so without this the second round would find two entries.
    keywordsSeen.clear();
    doorControl.configFileName = name;
    ASSERT_EQ(RunSession(DoorReadConfig), -1) << name;
    EXPECT_EQ(keywordsSeen, std::vector<std::string>{"GAMESPERDAY=3"}) << name;
  }
}

TEST_F(ConfigReaderTest, ANamedFileThatCannotBeOpenedEndsTheProgramWhileAMissingDefaultIsNoError) {
  doorControl.configFileName = "C:\\BBS\\MISSING.CFG";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunSession(DoorReadConfig), 1);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("Unable to access configuration file."), std::string::npos);
  // The file, where it was looked for and why it could not be read, for the sysop.
  EXPECT_NE(error.find("MISSING.CFG in " + std::filesystem::current_path().string() + ": No such file or directory"),
            std::string::npos)
      << error;

  // door.cfg counts as the default name: when it is missing, the session goes on with no keywords.
  doorControl.configFileName = "door.cfg";
  EXPECT_EQ(RunSession(DoorReadConfig), -1);
  EXPECT_TRUE(keywordsSeen.empty());
}

}  // namespace
