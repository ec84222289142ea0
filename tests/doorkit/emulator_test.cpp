// The kit's ANSI and AVATAR emulation: what each code does to the screen model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/emu/emulator.h"

namespace {

using doorkit::Cell;
using doorkit::Screen;

// Only the listed cells are compared, so blanks that matter are spelled out as spaces: "ab  "
// after an erase proves two cells cleared, while "ab" would say nothing of them.
struct Expect {
  int row, column;
  std::string text;  // the characters from (row, column)
  int attribute = -1;  // their attribute, or -1 for any
};

// One input for a fresh screen and the state it must leave. Rows and columns count from 1. The
// cursor is compared in each case, the attributes only where one is given, because the -1 defaults
// switch those checks off.
struct Case {
  const char* what;
  std::string input;
  std::vector<Expect> cells;
  int cursorRow, cursorColumn;
  int attribute = -1;  // the current attribute afterwards, or -1 for any
};

// Feeds the whole input in one call to a new emulator on a new screen, so no colour, cursor or
// half-read sequence passes from one case to the next.
Screen Emulate(const std::string& input) {
  Screen screen;
  doorkit::Emulator emulator(screen);
  emulator.Feed(input);
  return screen;
}

void Check(const Case& c, const Screen& screen) {
  SCOPED_TRACE(c.what);
  for (const Expect& e : c.cells)
    for (std::size_t i = 0; i < e.text.size(); ++i) {
      const Cell& cell = screen.At(e.row, e.column + static_cast<int>(i));
      // The cast matters for characters above 0x7F: where char is signed, the byte 0xDA would
      // compare as a negative number.
      EXPECT_EQ(cell.character, static_cast<unsigned char>(e.text[i])) << "at " << e.row << "," << e.column + i;
      if (e.attribute >= 0) {
        EXPECT_EQ(cell.attribute, e.attribute) << "at " << e.row << "," << e.column + i;
      }
    }
  EXPECT_EQ(screen.cursorRow, c.cursorRow);
  EXPECT_EQ(screen.cursorColumn, c.cursorColumn);
  if (c.attribute >= 0) {
    EXPECT_EQ(screen.attribute, c.attribute);
  }
}


// An attribute byte holds the foreground in bits 0-2, bright in bit 3, the background in bits 4-6
// and blink in bit 7. SGR numbers swap red and blue against that order: 31;44 is red 4 on blue 1,
// so 0x14. Reverse swaps the colours but leaves bright in place: 1;31;44 is 0x1C, and 7 turns it
// into 0x49. Some literals are split because a hex escape takes in all the hex digits that follow
// it. Input with a NUL needs its explicit length.
const Case kAnsiCases[] = {
    {"plain text", "Hi", {{1, 1, "Hi ", 0x07}}, 1, 3},
    {"CUP and HVP", "\x1b[5;10Ha\x1b[2;3fb", {{5, 10, "a"}, {2, 3, "b"}}, 2, 4},
    {"CUP defaults", "\x1b[5;5H\x1b[Ha\x1b[;5Hc", {{1, 1, "a"}, {1, 5, "c"}}, 1, 6},
    {"CUP clamps", "\x1b[99;99H", {}, 25, 80},
    {"relative moves", "\x1b[10;10H\x1b[2A\x1b[3C\x1b[B\x1b[5D", {}, 9, 8},
    {"relative moves stop at the edges", "\x1b[99A\x1b[99D", {}, 1, 1},
    {"CR LF BS TAB", "abc\b\bX\r\nY\tZ\t\t\t\t\t\t\t\t\t\tQ", {{1, 1, "aXc"}, {2, 1, "Y       Z"}, {2, 80, "Q"}}, 3, 1},
    {"BEL does nothing", "a\ab", {{1, 1, "ab"}}, 1, 3},
    {"SGR colours in PC order", "\x1b[31;44mr\x1b[1;32mg\x1b[0mn", {{1, 1, "r", 0x14}, {1, 2, "g", 0x1A}, {1, 3, "n", 0x07}}, 1, 4, 0x07},
    {"SGR blink, bold off, defaults", "\x1b[1;5;33;41ma\x1b[22mb\x1b[25mc\x1b[39;49md",
     {{1, 1, "a", 0xCE}, {1, 2, "b", 0xC6}, {1, 3, "c", 0x46}, {1, 4, "d", 0x07}}, 1, 5},
    {"SGR reverse keeps brightness on the foreground", "\x1b[1;31;44;7ma\x1b[27mb", {{1, 1, "a", 0x49}, {1, 2, "b", 0x1C}}, 1, 3},
    {"SGR conceal shows the background colour", "\x1b[33;42;8ma\x1b[28mb", {{1, 1, "a", 0x22}, {1, 2, "b", 0x26}}, 1, 3},
    {"empty SGR resets", "\x1b[1;31m\x1b[ma", {{1, 1, "a", 0x07}}, 1, 2},
    {"ED 2 clears in the colour and homes", "abc\x1b[44m\x1b[2J", {{1, 1, "   ", 0x17}, {25, 80, " ", 0x17}}, 1, 1},
    {"ED 0 and 1", "\x1b[2;1Habcdef\x1b[1;1Hzz\x1b[2;3H\x1b[1J", {{1, 1, "  ", 0x07}, {2, 1, "   def"}}, 2, 3},
    {"ED 0 from the cursor", "\x1b[2;1Habcdef\x1b[3;1Hq\x1b[2;3H\x1b[J", {{2, 1, "ab    "}, {3, 1, " "}}, 2, 3},
    {"EL 0, 1, 2", "abcdef\x1b[1;3H\x1b[K\x1b[2;1Hghijkl\x1b[2;3H\x1b[1K\x1b[3;1Hmn\x1b[2K",
     {{1, 1, "ab  "}, {2, 1, "   jkl"}, {3, 1, "  "}}, 3, 3},
    {"save and restore cursor", "\x1b[5;5H\x1b[s\x1b[1;1Hx\x1b[uy\x1b" "7\x1b[9;9H\x1b" "8z", {{5, 5, "yz"}}, 5, 7},
    {"writing column 80 wraps at once", "\x1b[1;79Habc", {{1, 79, "ab"}, {2, 1, "c"}}, 2, 2},
    {"wrap off keeps overwriting column 80", "\x1b[?7l\x1b[1;79Habc\x1b[?7h", {{1, 79, "ac"}, {2, 1, " "}}, 1, 80},
    {"line feed on row 25 scrolls in the colour", "top\x1b[25;1Hlast\x1b[41m\n", {{24, 1, "last"}, {25, 1, "    ", 0x47}, {1, 1, "   "}}, 25, 5},
    {"writing the last cell scrolls", "\x1b[25;80Hz", {{24, 80, "z"}, {25, 80, " "}}, 25, 1},
    {"FF clears and homes", "abc\x1b[5;5H\x0c", {{1, 1, "   "}}, 1, 1},
    {"unknown sequences are skipped", "a\x1b[6n\x1b[?25l\x1b[=5hb\x1b[1 qc\x1b" "cd\x1b[>0ce", {{1, 1, "abcde"}}, 1, 6},
    {"CAN and a stray high byte end a sequence", "\x1b[1\x18" "a\x1b[3\xb3", {{1, 1, "a\xb3"}}, 1, 3},
    {"controls inside a sequence act", "ab\x1b[\b31mc", {{1, 1, "a", 0x07}, {1, 2, "c", 0x04}}, 1, 3, 0x04},
    {"huge and many parameters stay bounded", "\x1b[99999999999;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;5Hx", {{25, 1, "x"}}, 25, 2},
    {"the line-drawing set in G1 and G0", "\x1b)0\x0elqk\x0fq\x1b(0x\x1b(Bx", {{1, 1, "\xda\xc4\xbfq\xb3x"}}, 1, 7},
    {"REP repeats in the set in use", "\x1b)0\x0eq\x1b[3b\x0f\x1b[b", {{1, 1, "\xc4\xc4\xc4\xc4q"}}, 1, 6},
    {"what the set lacks or leaves stays", "\x1b)0\x0e" "aB0|\x0f", {{1, 1, "\xb1" "B0|"}}, 1, 5},
    {"ESC ) B puts ASCII in G1 again", "\x1b)0\x1b)B\x0eq\x0f", {{1, 1, "q "}}, 1, 2},
    {"other control characters are not drawn", std::string("a\x01\x02\x7f\x00", 5) + "b", {{1, 1, "ab"}}, 1, 3},
};

// AVATAR arguments are raw bytes, not decimal text. In the moves case ^V^H goes to row 5, column
// 5; two ^V^C, one ^V^D, one ^V^E and two ^V^F then end at row 4, column 6. ^V^J and ^V^K take a
// line count, then top, left, bottom and right. Inserting XY before abc gives XYabc; ^V^F ends
// insert mode and moves to column 4, so Z replaces the b.
const Case kAvatarCases[] = {
    {"^V^A attribute", "\x16\x01\x1e" "a", {{1, 1, "a", 0x1E}}, 1, 2, 0x1E},
    {"^V^B blink", "\x16\x01\x1e\x16\x02" "a", {{1, 1, "a", 0x9E}}, 1, 2},
    {"^V^C ^V^D ^V^E ^V^F moves", "\x16\x08\x05\x05\x16\x03\x16\x03\x16\x04\x16\x05\x16\x06\x16\x06", {}, 4, 6},
    {"^V^G clears to the end of the line", "abcdef\x16\x08\x01\x03\x16\x01\x40\x16\x07", {{1, 1, "ab", 0x07}, {1, 3, "    ", 0x40}}, 1, 3},
    {"^V^H row column", "\x16\x08\x0a\x14" "a", {{10, 20, "a"}}, 10, 21},
    {"^V^H clamps", std::string("\x16\x08\x00\x63" "a", 5), {{1, 80, "a"}}, 2, 1},
    {"^Y repeats", "\x19" "-\x05" "a", {{1, 1, "-----a"}}, 1, 7},
    {"^L clears", "abc\x0c", {{1, 1, "   "}}, 1, 1},
    {"^V^I inserts until the next command", "abc\x16\x08\x01\x01\x16\x09XY\x16\x06Z", {{1, 1, "XYaZc"}}, 1, 5},
    {"^V^N deletes", "abcd\x16\x08\x01\x02\x16\x0e", {{1, 1, "acd "}}, 1, 2},
    {"^V^J scrolls an area up", "\x16\x08\x02\x02" "a\x16\x08\x03\x02" "b\x16\x0a\x01\x02\x02\x03\x02",
     {{2, 2, "b"}, {3, 2, " "}}, 3, 3},
    {"^V^K scrolls an area down", "\x16\x08\x02\x02" "a\x16\x0b\x01\x02\x02\x03\x02", {{2, 2, " "}, {3, 2, "a"}}, 2, 3},
    {"^V^L clears an area in a colour", "abc\x16\x08\x01\x02\x16\x0c\x17\x01\x02", {{1, 1, "a", 0x07}, {1, 2, "  ", 0x17}, {1, 4, " ", 0x07}}, 1, 2, 0x17},
    {"^V^M fills an area", "\x16\x0d\x1f*\x02\x03", {{1, 1, "***", 0x1F}, {2, 1, "***", 0x1F}, {3, 1, " "}}, 1, 1},
    {"^V^Y repeats a pattern", "\x16\x19\x02" "ab\x03", {{1, 1, "ababab"}}, 1, 7},
    {"an unknown ^V command is skipped", "\x16\x7f" "a", {{1, 1, "a"}}, 1, 2},
};

TEST(Emulator, AnsiCodes) {
  for (const Case& c : kAnsiCases) Check(c, Emulate(c.input));
}

TEST(Emulator, AvatarCodes) {
  for (const Case& c : kAvatarCases) Check(c, Emulate(c.input));
}

// Every sequence gives the same screen however the bytes are split across calls.
TEST(Emulator, SequencesSplitAcrossFeeds) {
  std::vector<Case> all(std::begin(kAnsiCases), std::end(kAnsiCases));
  all.insert(all.end(), std::begin(kAvatarCases), std::end(kAvatarCases));
  for (const Case& c : all) {
    const Screen whole = Emulate(c.input);
    // The cut runs from 1 to size - 1, so both parts hold at least one byte and each position
    // inside a sequence is tried, even between an AVATAR command and its arguments.
    for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
      Screen screen;
      doorkit::Emulator emulator(screen);
      emulator.Feed(c.input.substr(0, cut));
      emulator.Feed(c.input.substr(cut));
      ASSERT_EQ(screen, whole) << c.what << " cut at " << cut;
    }
  }
}

// A direct write to the screen's attribute must replace what the emulator remembers from SGR. 0x1E
// is already bright, so SGR 1 changes nothing, and SGR 31 changes only the foreground, 0xE to 0xC,
// which gives 0x1C.
TEST(Emulator, FollowsAnAttributeSetDirectly) {
  Screen screen;
  doorkit::Emulator emulator(screen);
  emulator.Feed("\x1b[7m");
  screen.attribute = 0x1E;  // as DoorSetAttrib does
  emulator.Feed("a\x1b[1mb\x1b[31mc");
  EXPECT_EQ(screen.At(1, 1).attribute, 0x1E);  // the reverse from before is gone
  EXPECT_EQ(screen.At(1, 2).attribute, 0x1E);
  EXPECT_EQ(screen.At(1, 3).attribute, 0x1C);
}

// After a character lands in column 80, a terminal may already be on the next row or still be
// waiting. A carriage return keeps that doubt, as it goes to column 1 of whichever row the cursor
// is on; an absolute position ends it.
TEST(Emulator, TellsWhenTheCursorMayDifferBetweenTerminals) {
  struct CursorCase {
    const char* input;
    bool certain;
  };
  const CursorCase cases[] = {
      {"abc", true},
      {"\x1b[1;80Hx", false},       // some terminals wait at column 80
      {"\x1b[1;80Hxy", true},       // the next character puts them all on the next row
      {"\x1b[1;80Hx\r", false},     // a move from there differs
      {"\x1b[1;80Hx\r\x1b[5;5H", true},
      {"\x1b[2J", false},           // not every terminal homes the cursor
      {"\x1b[2J\x1b[H", true},
  };
  for (const CursorCase& c : cases) {
    Screen screen;
    doorkit::Emulator emulator(screen);
    emulator.Feed(c.input);
    EXPECT_EQ(emulator.CursorCertain(), c.certain) << c.input;
  }
}

// Random bytes, weighted towards the codes' own bytes, never leave the model invalid.
TEST(Emulator, TellsWhetherItDrawsAscii) {
  // One emulator serves all the steps, so each expectation builds on the codes before it. The pair
  // tells whether the set in use is ASCII and whether G1 holds line drawing. ESC )0 changes the
  // first value at once because SO has already selected G1; SI goes back to G0 and leaves G1 as it
  // is.
  Screen screen;
  doorkit::Emulator emulator(screen);
  const auto after = [&](const char* bytes) {
    emulator.Feed(bytes);
    return std::pair{emulator.CharacterSetPlain(), emulator.LineDrawingInG1()};
  };
  EXPECT_EQ(after(""), std::pair(true, false));
  EXPECT_EQ(after("\x0e"), std::pair(true, false));  // G1 holds ASCII still
  EXPECT_EQ(after("\x1b)0"), std::pair(false, true));
  EXPECT_EQ(after("\x0f"), std::pair(true, true));
  EXPECT_EQ(after("\x1b(0"), std::pair(false, true));
  EXPECT_EQ(after("\x1b(B"), std::pair(true, true));
}

TEST(Emulator, SurvivesRandomInput) {
  std::mt19937 random(7);
  const std::string alphabet = "\x1b[;?0123456789HfABCDJKmsuhl\x16\x19\x01\x02\x03\x08\x0a\x0b\x0c\x0d\x0e\x09\x18\xff a";
  // The screen and emulator live through all 2000 rounds, so a sequence left open by one round
  // goes on into the next.
  Screen screen;
  doorkit::Emulator emulator(screen);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(1, 64)(random);
    for (int i = 0; i < length; ++i) {
      // The alphabet has 43 bytes, so pick runs from 0 to 63: 43 of the 64 values choose from it
      // and the other 21 take a random byte.
      const int pick = std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()) + 20)(random);
      bytes.push_back(pick < static_cast<int>(alphabet.size()) ? alphabet[pick] : static_cast<char>(random()));
    }
    emulator.Feed(bytes);
    ASSERT_GE(screen.cursorRow, 1);
    ASSERT_LE(screen.cursorRow, 25);
    ASSERT_GE(screen.cursorColumn, 1);
    ASSERT_LE(screen.cursorColumn, 80);
  }
}

}  // namespace
