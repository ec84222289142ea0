// The output operations: what each does to the local screen and to the caller's, and the
// codes each kind of caller's terminal gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "doorkit/door.h"
#include "doorkit/output/colour_names.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"
#include "support/pyte_screen.h"
#include "support/screen_compare.h"

namespace {

using doorkit::Cell;
using testing_support::DescribeDifference;

class OutputTest : public testing_support::DoorFixture {
 protected:
  // The text and attribute of a run of cells of the local screen.
  std::string LocalText(int row, int column, int length) const {
    return LocalScreen().RowText(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
  }
  void ExpectBothScreensAgree() const { EXPECT_EQ(DescribeDifference(LocalScreen(), CallerScreen()), ""); }
};

TEST(ColourNames, Attributes) {
  struct Case {
    const char* words;
    int attribute;
  };
  const Case cases[] = {
      {"bright cyan on blue", 0x1B}, {"black on blue", 0x10},      {"bright blue on blue", 0x19},
      {"BRIGHT WHITE ON BLUE", 0x1F}, {"bright grey on grey", 0x7F}, {"black on grey", 0x70},
      {"red", 0x04},                  {"yellow", 0x06},              {"Brown on Green", 0x26},
      {"flashing bright red on white", 0xFC}, {"white bright", 0x0F}, {"", 0x07},
      {"on blue", 0x01},  // the first colour word is the foreground, whatever comes before it
      {"magenta  on  cyan", 0x35}, {"green on red on blue", 0x12}, {"dark purple", 0x07},
  };
  for (const Case& c : cases) EXPECT_EQ(doorkit::ColourNameAttribute(c.words), c.attribute) << c.words;
}

TEST_F(OutputTest, PrintfWithColourNames) {
  DoorSetCursor(10, 24);
  DoorPrintf("`black on blue`\xDA`bright cyan on blue` %d left`bright blue on blue`\xBF", 7);
  EXPECT_EQ(LocalText(10, 24, 9), "\xDA 7 left\xBF");
  const std::array<int, 9> attributes = {0x10, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x19};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(LocalScreen().At(10, 24 + i).attribute, attributes[i]) << i;
  EXPECT_EQ(LocalScreen().attribute, 0x19);
  EXPECT_EQ(LocalScreen().cursorColumn, 33);
  ExpectBothScreensAgree();
}

TEST_F(OutputTest, PrintfKeepsALoneBackQuoteAndStaysUnder512Bytes) {
  DoorPrintf("a`b");
  EXPECT_EQ(LocalText(1, 1, 4), "a`b ");
  line->ClearSent();
  const std::string longText(700, 'x');
  DoorPrintf("%s", longText.c_str());
  // The caller gets 511 of the characters (and a cursor move at each row's end).
  EXPECT_EQ(std::count(line->sent().begin(), line->sent().end(), 'x'), 511);
}

TEST_F(OutputTest, CursorColourAndClears) {
  DoorSetColour(15, 1);
  DoorClearScreen();
  EXPECT_EQ(LocalScreen().At(25, 80), (Cell{' ', 0x1F}));
  EXPECT_EQ(LocalScreen().cursorRow, 1);
  DoorPrintf("line one");
  DoorSetCursor(3, 5);
  DoorSetAttrib(0x4E);
  DoorPutChar('*');
  DoorRepeat('=', 5);
  DoorRepeat('-', 0);
  EXPECT_EQ(LocalText(3, 5, 6), "*=====");
  EXPECT_EQ(LocalScreen().At(3, 10).attribute, 0x4E);
  DoorSetCursor(1, 5);
  DoorSetColour(0, 7);
  DoorClearLine();
  EXPECT_EQ(LocalText(1, 1, 8), "line    ");
  EXPECT_EQ(LocalScreen().At(1, 5).attribute, 0x70);
  EXPECT_EQ(LocalScreen().At(1, 4).attribute, 0x1F);
  DoorSetCursor(99, -4);
  EXPECT_EQ(LocalScreen().cursorRow, 25);
  EXPECT_EQ(LocalScreen().cursorColumn, 1);
  ExpectBothScreensAgree();
}

// A terminal whose ED 2 leaves the cursor where it was (pyte as xterm) and one whose ED 2
// homes it both show the kit's screen after a full screen, DoorClearScreen, and an erase that
// ends what one operation sends.
TEST_F(OutputTest, ScreensAfterAnEraseShowTheSameWhereverTheTerminalLeavesTheCursor) {
  const auto expectTerminalsAgree = [this](const char* step) {
    for (const auto terminal : {testing_support::PyteTerminal::kXterm, testing_support::PyteTerminal::kBbs}) {
      auto pyte = testing_support::PyteScreen(line->sent(), {terminal, false});
      ASSERT_TRUE(pyte) << "python3 with pyte is needed (scripts/install-deps.sh)";
      pyte->attribute = LocalScreen().attribute;
      EXPECT_EQ(DescribeDifference(*pyte, LocalScreen()), "") << step;
    }
  };
  DoorSetCursor(12, 30);
  DoorPrintf("before");
  const std::string fullScreen = "\x1b[?7h\x1b[40m\x1b[2J\x1b[0m\x1b[1;33mTitle\r\n\x1b[0msecond row";
  DoorDisplayEmulated(fullScreen.data(), static_cast<int>(fullScreen.size()), true);
  expectTerminalsAgree("full screen");
  DoorSetCursor(8, 40);
  DoorClearScreen();
  DoorPrintf("after the clear");
  expectTerminalsAgree("DoorClearScreen");
  DoorSetCursor(20, 10);
  DoorDisplayEmulated("\x1b[2J", 4, true);
  DoorDisplayEmulated("top", 3, true);
  EXPECT_EQ(LocalText(1, 1, 3), "top");
  expectTerminalsAgree("erase at the end");
  DoorSetCursor(15, 15);
  DoorDisplayEmulated("\x1b[2J\x1b[3;7Hplaced", 16, true);
  expectTerminalsAgree("erase and a move");
}

// The same drawing for each kind of caller's terminal: ANSI, AVATAR only, or neither.
TEST_F(OutputTest, CodesSuitTheCallersTerminal) {
  struct Case {
    bool ansi, avatar;
    bool escapes, avatarCodes, screensAgree;
  };
  const Case cases[] = {{true, false, true, false, true}, {true, true, true, false, true},
                        {false, true, false, true, true}, {false, false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ansi) + std::to_string(c.avatar));
    DoorSetAttrib(7);
    DoorClearScreen();
    line->ClearSent();
    doorControl.userAnsi = c.ansi;
    doorControl.userAvatar = c.avatar;
    DoorSetColour(14, 4);
    DoorSetCursor(5, 10);
    DoorPrintf("Hello");
    DoorRepeat('#', 12);
    DoorSetCursor(5, 12);
    DoorClearLine();
    unsigned char saved[kDoorScreenBufferSize];
    DoorSaveScreen(saved);
    DoorClearScreen();
    DoorRestoreScreen(saved);
    const std::string& sent = line->sent();
    EXPECT_EQ(sent.find('\x1b') != std::string::npos, c.escapes);
    EXPECT_EQ(sent.find('\x16') != std::string::npos, c.avatarCodes);
    if (!c.ansi && !c.avatar) {
      EXPECT_NE(sent.find("Hello"), std::string::npos);  // the text as it is
    }
    if (c.screensAgree) ExpectBothScreensAgree();
  }
}

TEST_F(OutputTest, DisplayAndDisplayEmulated) {
  DoorDisplay("\x1b[31mraw", 8, false);
  EXPECT_EQ(LocalText(1, 1, 3), "   ");
  EXPECT_EQ(CallerScreen().At(1, 1), (Cell{'r', 0x04}));
  DoorDisplay("\r\necho", 6, true);
  EXPECT_EQ(LocalText(2, 1, 4), "echo");
  line->ClearSent();
  DoorDisplayEmulated("\x1b[3;3H\x1b[1;32mlocal", 15, false);
  EXPECT_EQ(LocalScreen().At(3, 3), (Cell{'l', 0x0A}));
  EXPECT_EQ(line->sent(), "");
  DoorDisplayEmulated("\x1b[4;1Hboth", 10, true);
  EXPECT_EQ(LocalText(4, 1, 4), "both");
  EXPECT_EQ(CallerScreen().RowText(4).substr(0, 4), "both");
  EXPECT_EQ(CallerScreen().At(3, 3), (Cell{' ', 0x07}));  // the local text stays local
}

TEST_F(OutputTest, SaveAndRestoreSendOnlyWhatDiffers) {
  DoorSetColour(15, 1);
  DoorClearScreen();
  for (int row = 2; row <= 20; ++row) {
    DoorSetCursor(row, 3);
    DoorPrintf("`black on grey`row %02d `bright red on grey`of the board, a line of some length", row);
  }
  DoorSetCursor(22, 35);
  DoorSetColour(8, 7);
  unsigned char saved[kDoorScreenBufferSize];
  DoorSaveScreen(saved);
  EXPECT_EQ(saved[4000], 22);
  EXPECT_EQ(saved[4001], 35);
  EXPECT_EQ(saved[4002], 0x78);
  const std::string drawn = line->sent();

  // A pop-up over the middle, then the screen put back.
  DoorSetCursor(10, 24);
  DoorPrintf("`black on blue`%s", std::string(32, '#').c_str());
  const std::size_t before = line->sent().size();
  DoorRestoreScreen(saved);
  EXPECT_LE(line->sent().size() - before, 70u);  // the 32 cells, their colours and two moves
  EXPECT_EQ(LocalScreen().cursorRow, 22);
  EXPECT_EQ(LocalScreen().attribute, 0x78);
  ExpectBothScreensAgree();
  // Restoring what the caller already shows costs nothing.
  line->ClearSent();
  DoorRestoreScreen(saved);
  EXPECT_EQ(line->sent(), "");
  EXPECT_GT(drawn.size(), 1000u);
}

TEST_F(OutputTest, GetTextAndPutText) {
  DoorSetCursor(10, 20);
  DoorPrintf("`yellow on red`ABCDEF");
  DoorSetCursor(1, 1);
  unsigned char box[2 * 3 * 2];
  DoorGetText(21, 10, 23, 11, box);
  EXPECT_EQ(box[0], 'B');
  EXPECT_EQ(box[1], 0x46);
  EXPECT_EQ(box[6], ' ');
  EXPECT_EQ(box[7], 0x07);
  DoorSetCursor(10, 20);
  DoorPrintf("`white on blue`xxxxxx");
  DoorSetCursor(5, 5);
  DoorPutText(21, 10, 23, 11, box);
  EXPECT_EQ(LocalText(10, 20, 6), "xBCDxx");
  EXPECT_EQ(LocalScreen().At(10, 22).attribute, 0x46);
  EXPECT_EQ(LocalScreen().cursorRow, 5);  // the cursor stays where it was
  ExpectBothScreensAgree();
  line->ClearSent();
  DoorPutText(21, 10, 23, 11, box);
  EXPECT_EQ(line->sent(), "");
  // Rectangles outside the screen or upside down are left alone.
  box[0] = 'Q';
  DoorPutText(79, 1, 81, 2, box);
  DoorPutText(5, 5, 4, 5, box);
  DoorGetText(0, 1, 2, 1, box);
  EXPECT_EQ(box[0], 'Q');
}

TEST_F(OutputTest, ScrollMovesARegionUpAndBlanksTheFreedLines) {
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar);
    doorControl.userAnsi = !avatar;
    doorControl.userAvatar = avatar;
    DoorSetAttrib(0x07);
    DoorClearScreen();
    for (int row = 1; row <= 12; ++row) {
      DoorSetCursor(row, 1);
      DoorPrintf("line %d", row);
    }
    DoorSetAttrib(0x74);
    DoorScroll(1, 1, 79, 11, 2, 0);
    EXPECT_EQ(LocalText(1, 1, 6), "line 3");
    EXPECT_EQ(LocalText(9, 1, 7), "line 11");
    EXPECT_EQ(LocalScreen().At(10, 1), (Cell{' ', 0x74}));
    EXPECT_EQ(LocalScreen().At(11, 79), (Cell{' ', 0x74}));
    EXPECT_EQ(LocalText(12, 1, 7), "line 12");
    ExpectBothScreensAgree();
  }
}

TEST_F(OutputTest, SendFileTriesTheRenditionsTheCallerTakes) {
  const testing_support::ScratchDirectory scratch("send-file");
  const std::filesystem::path& dir = scratch.path();
  const auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; };
  write("news.ans", "\x1b[1;33mANSI\x1a" "SAUCE00 junk");
  write("NEWS.ASC", "plain");
  write("news.rip", "!|rip");
  write("only.asc", "only plain");
  const std::string news = (dir / "news").string();

  struct Case {
    bool ansi, avatar, rip;
    std::string path;
    bool found;
    const char* local;  // the first characters of the local screen, and of the caller's
    const char* sent;   // bytes the caller gets as they are (a plain terminal's text, RIP)
  };
  const Case cases[] = {
      {true, false, false, news, true, "ANSI", nullptr},
      {false, false, false, news, true, "plain", "plain"},
      {true, false, true, news, true, "    ", "!|rip"},
      {true, true, false, (dir / "only").string(), true, "only plain", nullptr},
      {true, false, false, (dir / "NEWS.ANS").string(), true, "ANSI", nullptr},
      {true, false, false, (dir / "missing").string(), false, "    ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    doorControl = DoorControl();
    SetUp();
    doorControl.userAnsi = c.ansi;
    doorControl.userAvatar = c.avatar;
    doorControl.userRip = c.rip;
    EXPECT_EQ(DoorSendFile(c.path.c_str()), c.found);
    EXPECT_EQ(LocalText(1, 1, static_cast<int>(std::string(c.local).size())), c.local);
    if (c.sent) {
      EXPECT_EQ(line->sent(), c.sent);
    } else {
      ExpectBothScreensAgree();
    }
  }
  std::filesystem::remove_all(dir);
}

// What is no screen contents keeps its place in the stream: a bell goes out after what was
// drawn before it, and a scroll of the whole screen goes out as the row end that makes it. A long
// run of drawing without a wait is sent on the way.
TEST_F(OutputTest, BellsScrollsAndLongDrawingKeepTheirPlace) {
  DoorPrintf("ring\a");
  DoorPrintf(" twice");
  const std::string rung = line->sent();
  ASSERT_NE(rung.find('\a'), std::string::npos);
  EXPECT_LT(rung.find("ring"), rung.find('\a'));
  EXPECT_GT(rung.find("twice"), rung.find('\a'));

  // Eighty lines through the bottom of the screen, in one piece of text and line by line.
  std::string lines;
  char text[40];
  for (int i = 1; i <= 80; ++i) {
    std::snprintf(text, sizeof text, "line %02d of text that scrolls\r\n", i);
    lines += text;
  }
  for (const bool onePiece : {true, false}) {
    SCOPED_TRACE(onePiece ? "one piece" : "line by line");
    DoorClearScreen();
    line->ClearSent();
    if (onePiece) {
      DoorDisplayEmulated(lines.data(), static_cast<int>(lines.size()), true);
    } else {
      for (int i = 1; i <= 80; ++i) DoorPrintf("line %02d of text that scrolls\r\n", i);
    }
    EXPECT_LT(line->sent().size(), 80u * 40u);  // each line about once, not the screen again
    for (int i = 1; i <= 80; ++i) {
      std::snprintf(text, sizeof text, "line %02d", i);
      EXPECT_NE(line->sent().find(text), std::string::npos) << text << " scrolled by unseen";
    }
    ExpectBothScreensAgree();
  }

  line->ClearSent();
  const int writes = line->writeCount();
  for (char c = 'a'; c < 'e'; ++c) {
    DoorSetCursor(1, 1);
    DoorRepeat(c, 1900);
  }
  EXPECT_GT(line->writeCount(), writes);  // before any wait
  ExpectBothScreensAgree();
}

}  // namespace
