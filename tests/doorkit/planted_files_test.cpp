// Names planted where the kit reads or appends its files (the configuration file, the drop
// file, the log): a FIFO is refused at once rather than waited for, a symbolic link is never
// followed, and the sysop is told which file and why.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/kit_internal.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

class PlantedFilesTest : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    scratch_.emplace("planted");
    doorControl.programName = "Cubeclimber";
    doorControl.configReader = DoorReadConfig;
    fs::create_directory("elsewhere");
    std::ofstream("elsewhere/target", std::ios::binary) << "not the door's";
  }
  void TearDown() override {
    scratch_.reset();
    DoorFixture::TearDown();
  }

  // DoorParseCommandLine and DoorInit; the errorlevel if the door ended, and what it said on
  // standard error.
  int Start(std::vector<std::string> words, std::string& said) {
    words.insert(words.begin(), "cubeclmb");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    const int errorlevel = RunSession([&] {
      DoorParseCommandLine(static_cast<int>(argv.size()), argv.data());
      DoorInit();
      DoorExit(0, false);
    });
    said = testing::internal::GetCapturedStderr();
    return errorlevel;
  }

  static std::string Target() {
    std::ifstream in("elsewhere/target", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::optional<testing_support::ScratchWorkingDirectory> scratch_;
};

TEST_F(PlantedFilesTest, AFifoOrALinkAtTheConfigurationFileOrTheLogIsRefusedAtOnceAndNamed) {
  struct Case {
    const char* name;   // what is planted
    bool fifo;          // a FIFO, else a link to elsewhere/target
    int errorlevel;     // the configuration file is needed; the log is not
    const char* said;
  };
  const std::vector<Case> cases = {
      {"door.cfg", true, 1, "door.cfg in "},
      {"door.cfg", false, 1, "door.cfg in "},
      {"DOOR.LOG", true, 0, "File error: DOOR.LOG in "},
      {"DOOR.LOG", false, 0, "File error: DOOR.LOG in "},
  };
  for (const Case& c : cases) {
    fs::remove(c.name);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(c.name, 0600), 0);
    } else {
      fs::create_symlink("elsewhere/target", c.name);
    }
    std::string said;
    const std::string cfg = std::string(c.name) == "door.cfg" ? "door.cfg" : "none.cfg";
    if (cfg == "none.cfg") std::ofstream("none.cfg") << "\n";
    EXPECT_EQ(Start({"-C", cfg, "-L", "-USERNAME", "Jane", "Public"}, said), c.errorlevel) << c.name;
    const std::string kind = c.fifo ? "it is a FIFO" : "it is a symbolic link";
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find(kind), std::string::npos) << said;
    EXPECT_EQ(Target(), "not the door's") << c.name;
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(c.name))) << c.name;
    fs::remove(c.name);
    doorControl = DoorControl();
    doorControl.programName = "Cubeclimber";
    doorControl.configReader = DoorReadConfig;
  }
}

}  // namespace
