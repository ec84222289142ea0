#pragma once
// The configuration module run in the test's process: a fresh kit with a fake clock and the
// sysop's keys scripted on a fake console, in a scratch working directory. DoorExit unwinds
// to the test with its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cfgtool/config_module.h"
#include "cfgtool/editor_settings.h"
#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/kit_state.h"
#include "support/door_fixture.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/scratch_directory.h"

namespace cfgtool_testing {

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A file of tests/cfgtool/fixtures.
inline std::string Fixture(const std::string& name) {
  return ReadFile(std::string(CFGTOOL_FIXTURES) + "/" + name).value_or("(no fixture " + name + ")");
}

class CfgtoolFixture : public ::testing::Test {
 protected:
  void SetUp() override { FreshKit(); }
  void TearDown() override {
    doorkit::SetExitHandler(nullptr);
    doorControl = DoorControl();
  }

  // A kit and settings as a new run of the program finds them, with no keys typed yet.
  void FreshKit() {
    doorControl = DoorControl();
    cfgtool::editorSettings = cfgtool::EditorSettings{};
    auto ownedClock = std::make_unique<testing_support::FakeClock>();
    clock_ = ownedClock.get();
    doorkit::InstallClock(std::move(ownedClock));
    auto ownedConsole = std::make_unique<testing_support::FakeConsole>(*clock_);
    console = ownedConsole.get();
    doorkit::InstallConsole(std::move(ownedConsole));
    doorkit::SetExitHandler([](int errorlevel) { throw testing_support::SessionEnded{errorlevel}; });
  }

  // Keys typed one millisecond apart.
  void Type(std::string_view keys) {
    for (const char key : keys) console->Type(std::string(1, key), 1);
  }

  // Runs the editor on `configPath` with the keys typed so far; returns its exit code.
  int Run(const char* configPath = "CUBECLMB.CFG") {
    try {
      cfgtool::RunEditor(configPath);
    } catch (const testing_support::SessionEnded& ended) {
      return ended.errorlevel;
    }
    return -1;
  }

  // True when a row of the local screen shows the text.
  static bool ScreenShows(std::string_view text) {
    const doorkit::Screen& screen = doorkit::Kit().output.local;
    for (int row = 1; row <= doorkit::kScreenRows; ++row)
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }

  testing_support::ScratchWorkingDirectory scratch{"cube-cfgtool"};
  testing_support::FakeConsole* console = nullptr;  // owned by the kit

 private:
  testing_support::FakeClock* clock_ = nullptr;
};

}  // namespace cfgtool_testing
