// The batch file and the launcher that start the game.
#include "cfgtool/start_files.h"

#include "cfgtool_fixture.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cfgtool {
namespace {

using cfgtool_testing::Fixture;

EditorSettings Example() {
  EditorSettings s;
  s.configPath = "cubeclmb.cfg";
  s.bbsDir = "C:\\BBS";
  s.node = "1";
  s.lockedBps = "19200";
  s.comPort = "2";
  return s;
}

// Returns the batch file's third line, after the echo and CD lines. The inner find gives the end
// of line one, the outer one the end of line two, and each 2 steps over a CR LF: with CD
// /doors/cube the ends are at 9 and 25, so the result starts at 27. The text must have at least
// three lines ending in CR LF.
std::string CommandLine(const std::string& batch) {
  const auto first = batch.find("\r\n", batch.find("\r\n") + 2) + 2;
  return batch.substr(first, batch.find("\r\n", first) - first);
}

TEST(BatchFile, IsTheDocumentedEighteenLines) {
  const std::string batch = BatchFileText(Example(), {"D:\\DOORS\\CUBE", "cubeclmb"});
  EXPECT_EQ(batch, Fixture("example/CCB1.BAT"));
  EXPECT_EQ(BatchFileName("1"), "CCB1.BAT");
}

TEST(BatchFile, OnWindowsItsCdLineChangesTheDriveAsWell) {
  const std::string batch = BatchFileText(Example(), {"D:\\DOORS\\CUBE", "cubeclmb", true});
  // The search starts at 11, just past the nine characters of @ECHO OFF and their CR LF, so it
  // finds the end of the CD line. On Windows a plain CD would leave the current drive as it was.
  EXPECT_EQ(batch.substr(0, batch.find("\r\n", 11) + 2), "@ECHO OFF\r\nCD /D D:\\DOORS\\CUBE\r\n");
}

TEST(BatchFile, CommandLineKeepsEmptyValuesAndUpperCasesTheConfigurationPath) {
  struct Case {
    void (*change)(EditorSettings&);
    const char* line;
  };
  // Each case changes one value of the example. An empty value keeps its option, which leaves two
  // blanks after -B or a bare COM; a CR and LF inside a directory become one blank each.
  const Case cases[] = {
      {[](EditorSettings& s) { s.lockedBps = ""; }, "CUBECLMB -C CUBECLMB.CFG -D C:\\BBS -N 1 -B  -P COM2"},
      {[](EditorSettings& s) { s.comPort = ""; }, "CUBECLMB -C CUBECLMB.CFG -D C:\\BBS -N 1 -B 19200 -P COM"},
      {[](EditorSettings& s) { s.configPath = "doors/Cube.cfg"; }, "CUBECLMB -C DOORS/CUBE.CFG -D C:\\BBS -N 1 -B 19200 -P COM2"},
      // A control character from a damaged CBCFG.SAV must not end the line and start a command.
      {[](EditorSettings& s) { s.bbsDir = "/bbs\r\ndel x"; }, "CUBECLMB -C CUBECLMB.CFG -D /bbs  del x -N 1 -B 19200 -P COM2"},
  };
  for (const Case& c : cases) {
    EditorSettings s = Example();
    c.change(s);
    EXPECT_EQ(CommandLine(BatchFileText(s, {"/doors/cube", "cubeclmb"})), c.line);
  }
}

TEST(BatchFile, NamesStayInTheWorkingDirectory) {
  // A character that may not stand in the name becomes one underscore, so the two dots and the
  // slash of ../x give three. An empty node adds nothing, and five digits are not shortened.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "1"}, {"", ""}, {"12345", "12345"}, {"../x", "___x"}, {"a/b\n", "a_b_"},
  };
  for (const auto& [node, inName] : cases) {
    EXPECT_EQ(BatchFileName(node), std::string("CCB") + inName + ".BAT");
    EXPECT_EQ(LauncherName(node), std::string("ccb") + inName + ".sh");
  }
}

// A scratch directory with a stand-in for the game that records its arguments, one to a line,
// and the directory it was started in.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank, the quote and the dollar sign make the launcher fail to enter this directory if
    // it quotes the path wrongly.
    std::filesystem::create_directories(dir / "it's a $dir");
    game = (dir / "game").string();
    std::ofstream(game) << "#!/bin/sh\npwd > \"$0.args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.args\"; done\n";
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
  }

  // Runs the launcher with /bin/sh and extra arguments; returns what the game was given.
  std::vector<std::string> Launch(const EditorSettings& s, const std::string& extra) {
    const std::string where = (dir / "it's a $dir").string();
    const std::string script = (dir / "ccb.sh").string();
    std::ofstream(script, std::ios::binary) << LauncherText(s, {where, game});
    // The extra text goes into the command unquoted, so the shell splits it and strips its quotes:
    // -L 'two words' arrives as two arguments.
    EXPECT_EQ(std::system(("/bin/sh " + script + " " + extra).c_str()), 0);
    std::ifstream in(game + ".args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing_support::ScratchDirectory scratch{"cube-launcher"};
  // Refers to the path inside scratch, so it has to be declared after it.
  const std::filesystem::path& dir = scratch.path();
  std::string game;
};

TEST_F(LauncherTest, PassesEachValueLiterallyThenTheBbssOptions) {
  EditorSettings s = Example();
  s.configPath = "cube'$(touch x).cfg";
  s.bbsDir = "/bbs/`id` \"$HOME\" ;|&";
  s.lockedBps = "";
  const std::string where = (dir / "it's a $dir").string();
  // A relative configuration path gets the working directory in front and keeps its case, unlike
  // in the batch file. The empty lockedBps drops -B altogether, and the example's com port is not
  // passed on.
  const std::vector<std::string> expected = {
      where, "-C", where + "/cube'$(touch x).cfg", "-D", "/bbs/`id` \"$HOME\" ;|&", "-N", "1", "-L", "two words",
  };
  EXPECT_EQ(Launch(s, "-L 'two words'"), expected);
  // Had a shell expanded $(touch x), this file would now exist in the directory where the game was
  // started.
  EXPECT_FALSE(std::filesystem::exists(dir / "it's a $dir" / "x"));
}

// Control characters from a damaged CBCFG.SAV become spaces, as in the batch file: no value
// reaches the game with a line break or an escape in it.
TEST_F(LauncherTest, WritesControlCharactersInValuesAsSpaces) {
  EditorSettings s = Example();
  s.configPath = "cube\x1b[2J.cfg";
  s.bbsDir = "/bbs\r\ndel x";
  s.node = "1\t";
  // DEL counts as a control character too. It becomes a blank, not an empty value, so -B is still
  // passed.
  s.lockedBps = "\x7f";
  const std::string where = (dir / "it's a $dir").string();
  EXPECT_EQ(Launch(s, ""), (std::vector<std::string>{where, "-C", where + "/cube [2J.cfg", "-D", "/bbs  del x", "-N",
                                                     "1 ", "-B", " "}));
}

TEST_F(LauncherTest, LeavesOutEmptyOptionsAndKeepsAnAbsoluteConfigurationPath) {
  EditorSettings s;
  s.configPath = "/etc/cube/CUBECLMB.CFG";
  s.node = "3";
  const std::string where = (dir / "it's a $dir").string();
  EXPECT_EQ(Launch(s, ""), (std::vector<std::string>{where, "-C", "/etc/cube/CUBECLMB.CFG", "-N", "3"}));
}

}  // namespace
}  // namespace cfgtool
