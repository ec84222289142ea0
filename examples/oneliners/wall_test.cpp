// The wall driven as a caller and the sysop drive it, through the kit's fake line and clock.
#include <doorkit/colours.h>
#include <doorkit/door.h>
#include <gtest/gtest.h>
#include <support/door_fixture.h>
#include <support/scratch_directory.h>
#include <support/screen_checks.h>

#include <fstream>
#include <optional>
#include <string>

#include "wall.h"

namespace {

using doorkit::Attr;
using testing_support::ShowsText;

// Each test runs in a scratch working directory, because the door opens ONELINER.TXT, DOOR.LOG and
// door.cfg by bare names.
class WallTest : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    directory_.emplace("wall");
  }
  void TearDown() override {
    // The directory goes before the base fixture, the reverse of the order in SetUp.
    directory_.reset();
    DoorFixture::TearDown();
  }
  static void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps CR LF as written on every platform, so the tests can compare whole files
    // byte for byte.
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // A file that does not exist reads as empty text.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A caller of that name, with whatever more the BBS puts on the command line.
  int Call(std::vector<std::string> more = {}) {
    // Goes in front of the test's own options; the name is two arguments, which the wall stores as
    // "Jane Public".
    more.insert(more.begin(), {"-USERNAME", "Jane", "Public"});
    return RunDoor(wall::Run, more);
  }

  // Optional, so that SetUp and TearDown can make and remove it several times within one test.
  std::optional<testing_support::ScratchWorkingDirectory> directory_;
};

// Entries of callers `first` to `last`, oldest first, as the wall file holds them.
std::string Entries(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) {
    // Three digits for each number (6 gives "006", 25 gives "025"), so all entries have the same
    // width and no name is the start of another.
    const std::string number = (n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n);
    text += "2026-12-01\tCaller " + number + "\tLine " + number + "\r\n";
  }
  return text;
}

TEST_F(WallTest, ACallerReadsTheLastTwentyLinesInColourOnAnAnsiTerminalAndPlainOtherwise) {
  for (const bool ansi : {true, false}) {
    // Gives each pass a fresh line and directory. The framework has already called SetUp and will
    // call TearDown at the end, so the calls stay paired.
    TearDown();
    SetUp();
    Write(wall::kWallFile, Entries(1, 25));
    line->Type("N");
    line->Type(" ", 100);
    EXPECT_EQ(Call({"-G", ansi ? "" : "0"}), 0);
    const std::string& sent = line->sent();
    // Of 25 entries the first five are left out; 005 is the newest that must not appear, and 006
    // comes first on row 3.
    EXPECT_EQ(sent.find("Caller 005"), std::string::npos);
    if (ansi) {
      const doorkit::Screen screen = CallerScreen();
      EXPECT_TRUE(ShowsText(screen, 3, 1, "2026-12-01", Attr(doorkit::kCyan, doorkit::kBlack)));
      EXPECT_TRUE(ShowsText(screen, 3, 12, "Caller 006", Attr(doorkit::kYellow, doorkit::kBlack)));
      EXPECT_TRUE(ShowsText(screen, 3, 33, "Line 006", Attr(doorkit::kGrey, doorkit::kBlack)));
      EXPECT_TRUE(ShowsText(screen, 22, 12, "Caller 025", Attr(doorkit::kYellow, doorkit::kBlack)));
    } else {
      // After the kit's terminal check, which a plain terminal leaves unanswered: no codes.
      EXPECT_EQ(sent.find('\x1b', sent.find("The One-Liner Wall")), std::string::npos) << sent;
      // "Caller 006" is padded from 10 to 20 characters and followed by the separating blank,
      // hence 11 blanks.
      EXPECT_NE(sent.find("2026-12-01 Caller 006           Line 006\r\n"), std::string::npos) << sent;
      EXPECT_LT(sent.find("Line 024"), sent.find("Line 025"));
    }
  }
}

TEST_F(WallTest, LinesOfADamagedWallFileStayOnTheirRowAndShowNoControlCharacters) {
  // One line without tabs, one with an overlong date and text and an ESC in the name, an empty
  // line, and one that ends in LF alone. The empty line takes no row, so "Fine" stands on row 5.
  Write(wall::kWallFile, std::string(100, 'x') + "\r\n2026-12-01-and-more\tA \x1b[2J name\t" + std::string(60, 'y') +
                             "\r\n\r\n2026-12-02\tShort\tFine\n");
  line->Type("N");
  line->Type(" ", 100);
  EXPECT_EQ(Call(), 0);
  const doorkit::Screen screen = CallerScreen();
  EXPECT_EQ(testing_support::TextAt(screen, 3, 1, 80), std::string(78, 'x') + "  ");
  // The ESC became a blank, which leaves an 11-character name; nine blanks pad it and one
  // separates it from the 46 characters of text.
  EXPECT_EQ(testing_support::TextAt(screen, 4, 1, 80),
            "2026-12-01 A  [2J name          " + std::string(46, 'y') + "  ");
  EXPECT_TRUE(ShowsText(screen, 5, 33, "Fine", Attr(doorkit::kGrey, doorkit::kBlack)));
}

TEST_F(WallTest, ALineIsAddedWithTheCallersNameAndTheDateAndTheFileKeepsTheNewestTwoHundred) {
  struct Case {
    const char* name;
    std::string before;
    const char* typed;
    std::string after;
  };
  const std::string added = "2027-01-01\tJane Public\tHello `red` wall\r\n";
  // The full wall loses its entry 001, three blanks leave the file as it was, and the backspace
  // turns "walk" into "wall".
  const std::vector<Case> cases = {
      {"first line", "", "Hello `red` wall\r", added},
      {"full wall", Entries(1, 200), "Hello `red` wall\r", Entries(2, 200) + added},
      {"blank line", Entries(1, 3), "   \r", Entries(1, 3)},
      {"corrected", "", "Hello `red` walk\bl\r", added},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // An empty `before` makes no file, so those cases start from a missing wall, not an empty one.
    if (!c.before.empty()) Write(wall::kWallFile, c.before);
    line->Type("y");
    line->Type(c.typed, 100);
    line->Type(" ", 100);
    EXPECT_EQ(Call(), 0) << c.name;
    EXPECT_EQ(Read(wall::kWallFile), c.after) << c.name;
    EXPECT_EQ(Read("DOOR.LOG").find("Added a line to the wall") != std::string::npos, c.after != c.before) << c.name;
    // Only where the new line is the sole entry does it stand on row 3; on the full wall it would
    // be on row 22.
    if (c.after == added) {
      EXPECT_TRUE(ShowsText(CallerScreen(), 3, 33, "Hello `red` wall", Attr(doorkit::kGrey, doorkit::kBlack))) << c.name;
    }
  }
}

TEST_F(WallTest, TheTimeLimitInactivityAndTheSysopsKeysEndTheSession) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* sysopKeys;  // as the local terminal sends them
    int errorlevel;
    bool hungUp;
  };
  // The last literal is split because "\x1bd" would read d as one more hex digit; h is none and
  // needs no split.
  const std::vector<Case> cases = {
      {"time used up", {"-TIMELEFT", "1"}, "", 3, false},
      {"inactivity", {}, "", 4, true},
      {"sysop hangs up", {}, "\x1bh", 2, true},
      {"sysop returns the caller", {}, "\x1b" "d", 5, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The time limit case sets the inactivity limit to 0, so that the idle caller is ended by the
    // time limit (3) and not for inactivity (4).
    Write("door.cfg", c.name == std::string("time used up") ? "InactivityTimeout 0\n" : "InactivityTimeout 30\n");
    // The caller types nothing in these cases, so the line must stay up with nothing left to read
    // until a limit or the sysop ends the session.
    line->set_dropWhenDrained(false);
    if (*c.sysopKeys) AttachConsole().Type(c.sysopKeys, 5000);
    EXPECT_EQ(Call(c.options), c.errorlevel) << c.name;
    EXPECT_EQ(line->hungUp(), c.hungUp) << c.name;
    EXPECT_TRUE(CallerWasShown("Add a line to the wall?")) << c.name;
  }
}

}  // namespace
