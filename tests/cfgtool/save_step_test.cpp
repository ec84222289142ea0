// Whole runs of the editor, from start-up to the files it writes, and its failure paths.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cfgtool/editor_settings.h"
#include "cfgtool_fixture.h"
#include "doorkit/door_system.h"

namespace cfgtool_testing {
namespace {

constexpr const char* kTitleKey = " ";
constexpr const char* kNoticeKey = " ";

// A fixture with the places of this run put in: @DIR@ the working directory, @GAME@ the game
// program beside the running one.
std::string FixtureHere(const std::string& name, const std::filesystem::path& dir) {
  std::string text = Fixture(name);
  const std::string game = DoorProgramDirectory() + "/cubeclmb";
  for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"@DIR@", dir.string()}, {"@GAME@", game}})
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
      text.replace(at, placeholder.size(), value);
  return text;
}

class SaveStepTest : public CfgtoolFixture {
 protected:
  // The keys of a run that changes nothing: past the title, Q, past the notice.
  void TypeSaveAtOnce() {
    Type(kTitleKey);
    Type("q");
    Type(kNoticeKey);
  }

  // The four files after a run match the scenario's fixtures. On Windows the batch file's CD
  // changes the drive as well, and there is no shell launcher.
  void ExpectFiles(const std::string& scenario, const std::string& configName = "CUBECLMB.CFG") {
    EXPECT_EQ(ReadFile(configName), Fixture(scenario + "/CUBECLMB.CFG"));
    EXPECT_EQ(ReadFile("CBCFG.SAV"), Fixture(scenario + "/CBCFG.SAV"));
    std::string batch = FixtureHere(scenario + "/CCB1.BAT", std::filesystem::current_path());
    if (DoorRunsOnWindows()) batch.replace(batch.find("\r\nCD ") + 2, 3, "CD /D ");
    EXPECT_EQ(ReadFile("CCB1.BAT"), batch);
    if (DoorRunsOnWindows())
      EXPECT_FALSE(ReadFile("ccb1.sh"));
    else
      EXPECT_EQ(ReadFile("ccb1.sh"), FixtureHere(scenario + "/ccb1.sh", std::filesystem::current_path()));
    EXPECT_TRUE(ScreenShows("A batch file named CCB1.BAT has been placed in the current directory!"));
  }
};

TEST_F(SaveStepTest, ANewConfigurationFileGetsTheDefaults) {
  TypeSaveAtOnce();
  EXPECT_EQ(Run(), 0);
  ExpectFiles("new");
  EXPECT_NE(std::filesystem::status("ccb1.sh").permissions() & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
}

TEST_F(SaveStepTest, AFirstRunWritesTheTypedBbsDirectoryIntoItsSlot) {
  Type(kTitleKey);
  Type("a\b\b\b\b\b\b/bbs/1\r");
  Type("q");
  Type(kNoticeKey);
  EXPECT_EQ(Run(), 0);
  ExpectFiles("first-run");
}

TEST_F(SaveStepTest, EveryKeptKeywordIsWrittenBack) {
  WriteFile("cubeclmb.cfg", Fixture("kept/input.cfg"));
  TypeSaveAtOnce();
  EXPECT_EQ(Run(), 0);
  // The file is found and rewritten under the spelling it has (where names are told apart by
  // case at all).
  ExpectFiles("kept", "cubeclmb.cfg");
  if (!DoorRunsOnWindows()) {
    EXPECT_FALSE(std::filesystem::exists("CUBECLMB.CFG"));
  }
}

TEST_F(SaveStepTest, KeywordsItDoesNotKeepAreDroppedAndSwitchesStayOn) {
  WriteFile("CUBECLMB.CFG", Fixture("dropped/input.cfg"));
  TypeSaveAtOnce();
  EXPECT_EQ(Run(), 0);
  ExpectFiles("dropped");
}

TEST_F(SaveStepTest, TheSaveFileOverridesTheConfigurationFile) {
  WriteFile("CUBECLMB.CFG", "MaximumDoorTime 30\r\nInactivityTimeout 100\r\n");
  WriteFile("CBCFG.SAV", Fixture("saved/input.sav"));
  TypeSaveAtOnce();
  EXPECT_EQ(Run(), 0);
  ExpectFiles("saved");
}

TEST_F(SaveStepTest, LettersInEitherCaseEditAndOtherKeysAreIgnored) {
  Type(kTitleKey);
  Type("z?1\x1b");
  console->Type("d", 200);  // after the Escape has counted alone
  Type("\b45\r");          // more than 40
  Type("G");
  Type("top.ANS\r");
  Type("b");
  Type("Ann `red` O'Neil\r");
  Type("Q");
  Type(kNoticeKey);
  EXPECT_EQ(Run(), 0);
  const std::string written = *ReadFile("CUBECLMB.CFG");
  EXPECT_NE(written.find("\r\nGamesPerDay 40\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nANSIBulletin top.ANS\r\nASCIIBulletin top.\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nSysopName Ann `red` O'Neil\r\n"), std::string::npos);
}

// A value loaded longer than an edit keeps (or than option D allows) is redrawn whole after the
// edit: nothing of the old value stays on the menu beside the new one.
TEST_F(SaveStepTest, AnEditedValueLeavesNothingOfTheLongerOneOnTheMenu) {
  WriteFile("CUBECLMB.CFG", "GamesPerDay 70000\r\nMaximumDoorTime 123456789\r\n");
  Type(kTitleKey);
  Type("j\b\b\b\b5\r");
  Type("d\r");
  Type("\x1b" "d");  // Alt+D: the run ends with the menu on the screen
  EXPECT_EQ(Run(), 5);
  const doorkit::Screen& screen = doorkit::Kit().output.local;
  EXPECT_EQ(screen.RowText(14).substr(69, 9), "5        ");
  EXPECT_EQ(screen.RowText(12).substr(28, 9), "40       ");
}

// The sysop's keys in CBCFG: the shell gets a cleared screen and gives the menu back as it
// was; the chat key does nothing, as there is no caller to chat with.
TEST_F(SaveStepTest, TheShellAndChatKeysLeaveTheMenuAsItWas) {
  Type(kTitleKey);
  console->Type("\x1bj", 100);  // Alt+J (a test has no terminal for the shell itself)
  console->Type("\x1b" "c", 1000);  // Alt+C
  console->Type("\x1b" "d", 300);   // Alt+D: the run ends with the menu on the screen
  EXPECT_EQ(Run(), 5);
  const doorkit::Screen& screen = doorkit::Kit().output.local;
  EXPECT_EQ(screen.RowText(21).substr(2, 62), "Enter Letter of option to change or Enter Q to Save and Quit. ");
  EXPECT_EQ(screen.RowText(7).substr(2, 16), "A. BBS Directory");
  EXPECT_FALSE(ScreenShows("system prompt"));
  EXPECT_FALSE(ScreenShows("Thank you"));
  EXPECT_FALSE(ScreenShows("Chat mode"));
}

TEST_F(SaveStepTest, AnActiveCustomFileLineIsRefusedBeforeAnythingIsWritten) {
  const std::string input = Fixture("custom/input.cfg");
  WriteFile("CUBECLMB.CFG", input);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\nCBCFG.EXE will not read or save the \"Custom Door Information File\"\n"
            "information.  Please create a new configuration file or edit your\n"
            "current configuration file with an text editor.\n");
  EXPECT_EQ(ReadFile("CUBECLMB.CFG"), input);
  EXPECT_FALSE(std::filesystem::exists("CBCFG.SAV"));
}

TEST_F(SaveStepTest, EachFailureHasItsMessageAndExitCode) {
  struct Case {
    const char* name;
    const char* blocked;  // made a directory, so that the file of that name cannot be written
    int exitCode;
    const char* message;
    std::vector<const char*> written;
  };
  const Case cases[] = {
      {"save file", "CBCFG.SAV", 0, "A batch file named ", {"CUBECLMB.CFG", "CCB1.BAT", "ccb1.sh"}},
      {"batch file", "CCB1.BAT", 0, "File Error, Cannot created sample batch file.", {"CUBECLMB.CFG", "CBCFG.SAV"}},
      {"launcher", "ccb1.sh", 0, "File Error, Cannot create the launcher ccb1.sh.", {"CUBECLMB.CFG", "CBCFG.SAV", "CCB1.BAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (DoorRunsOnWindows() && std::string_view(c.name) == "launcher") continue;  // none is written there
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) std::filesystem::remove_all(entry.path());
    FreshKit();
    std::filesystem::create_directory(c.blocked);
    TypeSaveAtOnce();
    EXPECT_EQ(Run(), c.exitCode);
    EXPECT_TRUE(ScreenShows(c.message));
    for (const char* name : c.written)
      if (!DoorRunsOnWindows() || std::string_view(name) != "ccb1.sh") {
        EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
      }
  }
}

TEST_F(SaveStepTest, AConfigurationFileThatCannotBeWrittenStopsEverything) {
  // The system's version file reads as a configuration file, but its folder takes no file, even
  // from root: said at the start, with the folder and the reason, before anything is edited.
  TypeSaveAtOnce();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run("/proc/version"), 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no file can be written in the folder /proc, where /proc/version would be saved: "),
            std::string::npos)
      << said;
  EXPECT_FALSE(ScreenShows("Q"));  // no menu
  EXPECT_FALSE(std::filesystem::exists("CBCFG.SAV"));
  EXPECT_FALSE(std::filesystem::exists("CCB1.BAT"));
}

#ifndef _WIN32
// A configuration file that is there but cannot be read is never emptied or made anew: CBCFG
// ends at once with the reason, having written nothing.
TEST_F(SaveStepTest, AConfigurationFileThatExistsButCannotBeReadIsLeftAsItIs) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a link to nothing", [] { std::filesystem::create_symlink("elsewhere.cfg", "CUBECLMB.CFG"); },
       "it is a symbolic link"},
      {"a directory", [] { std::filesystem::create_directory("CUBECLMB.CFG"); }, "it is a directory"},
      {"a FIFO", [] { ::mkfifo("CUBECLMB.CFG", 0600); }, "it is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) std::filesystem::remove_all(entry.path());
    FreshKit();
    c.plant();
    TypeSaveAtOnce();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("CUBECLMB.CFG in " + std::filesystem::current_path().string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists("elsewhere.cfg"));
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status("CUBECLMB.CFG")));
    EXPECT_FALSE(std::filesystem::exists("CBCFG.SAV"));
  }
}

// The disk fills up (a file-size limit here) while the configuration file is saved: the old
// file stays byte for byte, the message gives the reason, and nothing else is written.
TEST_F(SaveStepTest, ASaveTheDiskCannotTakeLeavesTheOldFileByteForByte) {
  const std::string old = "; the sysop's own file\r\nSysopName Jane Sysop\r\nGamesPerDay 7\r\n";
  WriteFile("CUBECLMB.CFG", old);
  TypeSaveAtOnce();
  Type(" ");
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  limit.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const int exitCode = Run();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(ReadFile("CUBECLMB.CFG"), old);
  EXPECT_TRUE(ScreenShows("Configuration file \"CUBECLMB.CFG\" cannot be created."));
  EXPECT_TRUE(ScreenShows("File error: CUBECLMB.CFG in "));
  EXPECT_TRUE(ScreenShows("written: File too large"));
  EXPECT_FALSE(std::filesystem::exists("CBCFG.SAV"));
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))  // no private name left
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}
#endif

TEST_F(SaveStepTest, AConfigurationFileThatCannotBeMadeEndsWithTheKitsMessage) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run("no/such/directory/CUBECLMB.CFG"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File Error");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Unable to access configuration file."), std::string::npos);
}

}  // namespace
}  // namespace cfgtool_testing
