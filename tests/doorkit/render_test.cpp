// The difference renderer, judged by its effect: the kit's emulation of shown + bytes must
// give the wanted screen, and the bytes must stay within budget. An independent emulator
// (pyte), as a BBS terminal, as a VT100-style one and as one wider than 80 columns, must show the
// same; and the bytes never write the last cell nor leave column 80 but by an absolute move.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "doorkit/cp437.h"
#include "doorkit/emu/emulator.h"
#include "doorkit/screen/screen_ops.h"
#include "doorkit/render/render.h"
#include "doorkit/render/terminal_view.h"
#include "support/pyte_screen.h"
#include "support/screen_compare.h"

namespace {

using doorkit::Cell;
using doorkit::Repertoire;
using doorkit::Screen;

// Random screens that look like what doors draw: runs of text and blanks, boxes of colour.
class ScreenMaker {
 public:
  explicit ScreenMaker(unsigned seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  Cell AnyCell() {
    static constexpr unsigned char kCharacters[] = {' ', ' ', ' ', 'a', 'B', '*', 0xC4, 0xB3, 0xDB, 0xFF};
    static constexpr unsigned char kAttributes[] = {0x07, 0x07, 0x70, 0x74, 0x1F, 0x0F, 0x8E, 0x00, 0x47, 0xF1};
    return Cell{kCharacters[Between(0, 9)], kAttributes[Between(0, 9)]};
  }

  void Scribble(Screen& screen, int strokes) {
    for (int i = 0; i < strokes; ++i) {
      const int top = Between(1, 25), left = Between(1, 80);
      const int bottom = std::min(25, top + Between(0, 6)), right = std::min(80, left + Between(0, 40));
      const bool uniform = Between(0, 1) == 0;
      const Cell fill = AnyCell();
      for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) screen.At(r, c) = uniform ? fill : AnyCell();
    }
  }

  Screen Any() {
    Screen screen;
    if (Between(0, 3) > 0) Scribble(screen, Between(1, 30));
    screen.cursorRow = Between(1, 25);
    screen.cursorColumn = Between(1, 80);
    screen.attribute = AnyCell().attribute;
    screen.lineWrap = Between(0, 5) > 0;
    return screen;
  }

  // A screen that differs from `shown` as redraws do: a few strokes, or all of it, or a band of
  // rows moved up or down (as a scrolling part of the screen), with new rows where it left.
  Screen ChangedFrom(const Screen& shown) {
    Screen wanted = Between(0, 4) == 0 ? Any() : shown;
    if (Between(0, 2) == 0) {
      const int top = Between(1, 20), bottom = Between(top + 1, 25), lines = Between(1, bottom - top);
      const Cell blank{' ', AnyCell().attribute};
      if (Between(0, 1) == 0) ScrollRectUp(wanted, top, 1, bottom, 80, lines, blank);
      else ScrollRectDown(wanted, top, 1, bottom, 80, lines, blank);
      if (Between(0, 1) == 0) Scribble(wanted, 1);
    } else if (Between(0, 3) > 0) {
      Scribble(wanted, Between(1, 8));
    }
    wanted.cursorRow = Between(1, 25);
    wanted.cursorColumn = Between(1, 80);
    wanted.attribute = AnyCell().attribute;
    wanted.lineWrap = Between(0, 5) > 0;
    return wanted;
  }

 private:
  std::mt19937 random_;
};

Screen Emulate(Screen screen, std::string_view prefix, std::string_view bytes) {
  doorkit::Emulator emulator(screen);
  emulator.Feed(prefix);
  emulator.Feed(bytes);
  return screen;
}

using doorkit::ScrollRectDown;
using doorkit::ScrollRectUp;

using testing_support::CallerCapabilities;
const std::vector<CallerCapabilities> kCapabilities = testing_support::CallerCapabilitySets();

doorkit::RenderStart With(const CallerCapabilities& capabilities, doorkit::RenderStart start = {}) {
  start.abilities = capabilities.abilities;
  start.utf8 = capabilities.utf8;
  return start;
}

struct RenderCase {
  Repertoire repertoire;
  doorkit::RenderStart start;
  const char* terminalPrefix;  // puts the terminal in a state the renderer was told it cannot know
};

class RenderProperty : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderProperty, ShownPlusDifferenceIsWanted) {
  const RenderCase& param = GetParam();
  ScreenMaker maker(12345);
  for (int round = 0; round < 250; ++round) {
    const Screen shown = maker.Any();
    Screen wanted = maker.ChangedFrom(shown);
    if (param.repertoire == Repertoire::kAvatar) wanted.lineWrap = shown.lineWrap;  // AVATAR has no code for it
    const std::string bytes = doorkit::RenderDiff(shown, wanted, param.repertoire, 1, 25, param.start);
    const Screen result = Emulate(shown, param.terminalPrefix, bytes);
    ASSERT_EQ(testing_support::DescribeDifference(wanted, result, true), "") << "round " << round;
  }
}

doorkit::RenderStart CursorAndColourUnknown() {
  doorkit::RenderStart start;
  start.cursorKnown = start.attributeKnown = false;
  return start;
}

// A terminal that may draw another character set than ASCII (bytes the model could not follow).
doorkit::RenderStart CharacterSetUnknown() {
  doorkit::RenderStart start;
  start.characterSetKnown = false;
  return start;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RenderProperty,
    ::testing::Values(RenderCase{Repertoire::kAnsi, {}, ""}, RenderCase{Repertoire::kAvatar, {}, ""},
                      RenderCase{Repertoire::kAnsi, CursorAndColourUnknown(), "\x1b[7m\x1b[13;40H"},
                      RenderCase{Repertoire::kAvatar, CursorAndColourUnknown(), "\x1b[8m\x1b[2;2H"},
                      RenderCase{Repertoire::kAnsi, With(kCapabilities[2]), ""},
                      RenderCase{Repertoire::kAnsi, With(kCapabilities[5], CursorAndColourUnknown()), "\x1b[7m\x1b[5;5H"},
                      RenderCase{Repertoire::kAnsi, With(kCapabilities[7], CharacterSetUnknown()), "\x1b(0\x1b)0\x0e"}));

// The line-drawing set is for UTF-8 callers: CP437 ones get the same bytes with it as without.
TEST(RenderDiff, LineDrawingChangesNothingForCp437) {
  ScreenMaker maker(8);
  doorkit::RenderStart lineDrawing;
  lineDrawing.abilities.decLineDrawing = true;
  for (int round = 0; round < 50; ++round) {
    const Screen shown = maker.Any();
    const Screen wanted = maker.ChangedFrom(shown);
    EXPECT_EQ(doorkit::RenderDiff(shown, wanted, Repertoire::kAnsi, 1, 25, lineDrawing),
              doorkit::RenderDiff(shown, wanted, Repertoire::kAnsi));
  }
}

TEST(RenderDiff, RowRangeLeavesOtherRowsAlone) {
  ScreenMaker maker(99);
  for (int round = 0; round < 100; ++round) {
    const Screen shown = maker.Any();
    const Screen wanted = maker.ChangedFrom(shown);
    const int first = maker.Between(1, 25), last = maker.Between(first, 25);
    const Screen result = Emulate(shown, "", doorkit::RenderDiff(shown, wanted, Repertoire::kAnsi, first, last));
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        if (r == 25 && c == 80) continue;
        const Cell expected = (r >= first && r <= last) ? wanted.At(r, c) : shown.At(r, c);
        ASSERT_EQ(result.At(r, c), expected) << "round " << round << " at " << r << "," << c;
      }
  }
}

TEST(RenderDiff, ByteBudgets) {
  Screen shown;
  shown.cursorRow = 10;
  shown.cursorColumn = 10;
  for (int c = 1; c <= 80; ++c) shown.At(5, c).character = 'z';
  EXPECT_EQ(doorkit::RenderDiff(shown, shown, Repertoire::kAnsi), "");
  EXPECT_EQ(doorkit::RenderDiff(shown, shown, Repertoire::kAvatar), "");

  struct Case {
    const char* what;
    Screen wanted;
    std::size_t ansiBudget, avatarBudget;
  };
  Screen oneCell = shown;
  oneCell.At(10, 10).character = 'x';  // under the cursor, which then goes back
  Screen oneColour = shown;
  oneColour.At(3, 70) = Cell{'x', 0x1E};
  Screen cursorOnly = shown;
  cursorOnly.cursorColumn = 1;
  Screen blankRow = shown;
  for (int c = 1; c <= 80; ++c) blankRow.At(5, c).character = ' ';
  const Case cases[] = {
      {"one cell under the cursor", oneCell, 2, 3},       // x BS
      {"one coloured cell elsewhere", oneColour, 36, 15},  // move, colour, x, move, colour (explicit after a reset)
      {"cursor to column 1", cursorOnly, 1, 1},            // CR
      {"a row of text erased", blankRow, 15, 10},          // move, erase, move
  };
  for (const Case& c : cases) {
    const std::string ansi = doorkit::RenderDiff(shown, c.wanted, Repertoire::kAnsi);
    const std::string avatar = doorkit::RenderDiff(shown, c.wanted, Repertoire::kAvatar);
    EXPECT_LE(ansi.size(), c.ansiBudget) << c.what;
    EXPECT_LE(avatar.size(), c.avatarBudget) << c.what;
    EXPECT_EQ(testing_support::DescribeDifference(c.wanted, Emulate(shown, "", ansi), true), "") << c.what;
  }
}

TEST(RenderDiff, NeverWritesTheLastCell) {
  Screen shown;
  Screen wanted;
  for (Cell& cell : wanted.cells) cell = Cell{'#', 0x1F};
  for (Repertoire repertoire : {Repertoire::kAnsi, Repertoire::kAvatar}) {
    const Screen result = Emulate(shown, "", doorkit::RenderDiff(shown, wanted, repertoire));
    EXPECT_EQ(result.At(25, 80), (Cell{' ', 0x07}));  // written, it would scroll the screen
    EXPECT_EQ(result.At(25, 79), (Cell{'#', 0x1F}));
    EXPECT_EQ(result.At(1, 1), (Cell{'#', 0x1F}));
  }
  // A clear in the colour of most of the screen leaves the last cell in it: an erase to the end
  // of its row mends it, as it can be mended by no write.
  Screen mostlyGrey;
  for (Cell& cell : mostlyGrey.cells) cell = Cell{' ', 0x70};
  mostlyGrey.At(25, 80) = Cell{' ', 0x07};
  mostlyGrey.At(25, 1) = Cell{'x', 0x07};
  for (Repertoire repertoire : {Repertoire::kAnsi, Repertoire::kAvatar}) {
    doorkit::RenderStart unknown;
    unknown.screenKnown = false;
    const Screen result = Emulate(shown, "", doorkit::RenderDiff(shown, mostlyGrey, repertoire, 1, 25, unknown));
    EXPECT_EQ(result.At(25, 80), (Cell{' ', 0x07}));
  }
}

// A run of frames, each drawn from what the one before left; the first from a screen of
// unknown state.
struct FrameRun {
  std::string bytes;              // as the line carries them (UTF-8 where the terminal takes it)
  std::vector<std::size_t> cuts;  // where each frame ends
  std::vector<Screen> wanted;     // what each frame must show
  std::vector<Screen> shown;      // what the terminal showed before each frame
  std::vector<std::string> frames;  // each frame's bytes as the renderer made them
};

FrameRun MakeRun(unsigned seed, int frames, Repertoire repertoire = Repertoire::kAnsi, doorkit::RenderStart base = {}) {
  ScreenMaker maker(seed);
  FrameRun run;
  Screen shown;
  for (int i = 0; i < frames; ++i) {
    const Screen wanted = maker.ChangedFrom(shown);
    doorkit::RenderStart start = base;
    start.screenKnown = i > 0;
    const std::string bytes = doorkit::RenderDiff(shown, wanted, repertoire, 1, doorkit::kScreenRows, start);
    run.shown.push_back(shown);
    doorkit::Emulator(shown).Feed(bytes);
    run.bytes += base.utf8 ? cp437::ToUtf8(bytes) : bytes;
    run.cuts.push_back(run.bytes.size());
    run.wanted.push_back(wanted);
    run.frames.push_back(bytes);
  }
  return run;
}

// Every kind of caller's terminal, an immediately wrapping one, one that waits to wrap and one
// wider than 80 columns, shows each frame in its first 80 columns, in both repertoires.
TEST(RenderOnATerminal, EveryFrameMakesTheWantedScreenOnEveryKindOfTerminal) {
  for (const Repertoire repertoire : {Repertoire::kAnsi, Repertoire::kAvatar}) {
    const bool avatar = repertoire == Repertoire::kAvatar;
    const FrameRun run = MakeRun(2024, 150, repertoire);
    for (const auto& terminal : testing_support::CallerTerminals(avatar)) {
      const auto screens = testing_support::PyteScreens(run.bytes, run.cuts, terminal.options);
      ASSERT_EQ(screens.size(), run.cuts.size() + 1) << "python3 with pyte is needed (scripts/install-deps.sh)";
      for (std::size_t i = 0; i < run.cuts.size(); ++i) {
        Screen got = screens[i];
        got.attribute = run.wanted[i].attribute;  // pyte does not report these two
        got.lineWrap = run.wanted[i].lineWrap;
        ASSERT_EQ(testing_support::DescribeDifference(run.wanted[i], got, true), "")
            << "frame " << i << " (" << terminal.name << (avatar ? ", AVATAR)" : ", ANSI)");
      }
    }
  }
}

// The terminal sizes callers have: 80 x 25 (not said), 80 x 24 and 120 x 40 (said).
struct CallerSize {
  const char* name;
  int knownRows;  // what the renderer is told; 0: nothing
  int rows, columns;
};
constexpr CallerSize kCallerSizes[] = {{"80 x 25", 0, 25, 80}, {"80 x 24", 24, 24, 80}, {"120 x 40", 40, 40, 120}};

class RenderWithAbilities : public ::testing::TestWithParam<CallerCapabilities> {};

// With each set of abilities and on each size, a BBS terminal and one whose wrap waits show every
// frame, random changes and moved bands alike; a terminal of 24 rows shows its 24.
TEST_P(RenderWithAbilities, EveryFrameMakesTheWantedScreenOnEverySize) {
  const CallerCapabilities& capabilities = GetParam();
  for (const CallerSize& size : kCallerSizes) {
    doorkit::RenderStart start = With(capabilities);
    start.terminalRows = size.knownRows;
    const FrameRun run = MakeRun(4242, 100, Repertoire::kAnsi, start);
    const auto uses = [&run](std::string_view code) {
      return std::any_of(run.frames.begin(), run.frames.end(), [&](const std::string& f) { return f.find(code) != std::string::npos; });
    };
    EXPECT_EQ(uses("b"), capabilities.abilities.repeatCharacter) << size.name;  // the bytes use what they may
    EXPECT_EQ(uses("X"), capabilities.abilities.eraseCharacters) << size.name;
    EXPECT_EQ(uses("\x1b[r"), capabilities.abilities.scrollRegion) << size.name;
    EXPECT_EQ(uses("\x0e"), capabilities.abilities.decLineDrawing && capabilities.utf8) << size.name;
    for (const auto kind : {testing_support::PyteTerminal::kBbs, testing_support::PyteTerminal::kXterm}) {
      if (size.columns > 80 && kind == testing_support::PyteTerminal::kBbs) continue;
      testing_support::PyteOptions options = testing_support::WithCapabilities({kind}, capabilities);
      options.columns = size.columns;
      options.rows = size.rows;
      const auto screens = testing_support::PyteScreens(run.bytes, run.cuts, options);
      ASSERT_EQ(screens.size(), run.cuts.size() + 1) << "python3 with pyte is needed (scripts/install-deps.sh)";
      for (std::size_t i = 0; i < run.cuts.size(); ++i) {
        Screen got = screens[i];
        const Screen wanted = testing_support::InRowsOf(run.wanted[i], size.rows, got);
        got.attribute = wanted.attribute;
        got.lineWrap = wanted.lineWrap;
        ASSERT_EQ(testing_support::DescribeDifference(wanted, got, true), "")
            << "frame " << i << " on " << size.name << (kind == testing_support::PyteTerminal::kBbs ? " BBS" : " xterm")
            << testing::PrintToString(run.frames[i]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Abilities, RenderWithAbilities, ::testing::ValuesIn(kCapabilities),
                         [](const ::testing::TestParamInfo<CallerCapabilities>& param) {
                           return std::string(param.param.name);
                         });

// Walks the bytes with the kit's emulation: a printable byte (or a repeat) never lands on the
// terminal's last cell; after one lands in column 80 only colours or an absolute move follow,
// as terminals differ on where the cursor is then; and no line feed or move down leaves the
// rows every terminal has (`knownRows` 0) or the terminal's last row, but within a scrolling
// region.
std::string CheckPlacement(const Screen& start, std::string_view bytes, int knownRows = 0) {
  Screen screen = start;
  doorkit::Emulator emulator(screen);
  const int lastRow = knownRows > 0 ? std::min(knownRows, 25) : 25;
  const int lowestReached = knownRows > 0 ? lastRow : 23;  // by a line feed or a move down
  bool afterColumn80 = false, inRegion = false;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = i + 1;
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      ++end;
    } else if (bytes[i] == '\x1b') {
      end = i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')') ? i + 3 : i + 2;  // with a set's name
    }
    const std::string_view token = bytes.substr(i, end - i);
    const auto c = static_cast<unsigned char>(token[0]);
    const bool printable = token.size() == 1 && c >= 0x20 && c != 0x7F;
    const char final = token.back();
    const bool sequence = token.size() > 2 && token[1] == '[';
    const int count = sequence && token.size() > 3 ? std::atoi(std::string(token.substr(2)).c_str()) : 1;
    const int reach = printable ? 1 : sequence && final == 'b' ? std::max(count, 1) : 0;  // cells written
    const std::string where = " at byte " + std::to_string(i);
    if (reach > 0 && screen.cursorRow == lastRow && screen.cursorColumn + reach - 1 >= 80)
      return "writes the last cell" + where;
    if (afterColumn80) {
      const bool allowed = sequence && (final == 'm' || final == 'H' || final == 'r');
      if (!allowed)
        return "leaves column 80 by '" + std::string(token) + "'" + where + " after '" +
               std::string(bytes.substr(i > 40 ? i - 40 : 0, std::min<std::size_t>(i, 40))) + "'";
    }
    if (!inRegion && c == '\n' && screen.cursorRow >= lowestReached) return "a line feed on row " + std::to_string(screen.cursorRow) + where;
    if (sequence && final == 'B' && screen.cursorRow + std::max(count, 1) > lowestReached) return "a move down from row " + std::to_string(screen.cursorRow) + where;
    if (sequence && final == 'r') inRegion = token.size() > 3;
    if (reach > 0) afterColumn80 = screen.cursorColumn + reach - 1 >= 80;
    if (sequence && (final == 'H' || final == 'r')) afterColumn80 = false;
    emulator.Feed(token);
    i = end;
  }
  return "";
}

TEST(RenderOnATerminal, NothingWritesTheLastCellMovesOnFromColumn80OrScrolls) {
  for (const CallerSize& size : kCallerSizes) {
    for (const CallerCapabilities& capabilities : kCapabilities) {
      doorkit::RenderStart start = With(capabilities);
      start.terminalRows = size.knownRows;
      const FrameRun run = MakeRun(77, 100, Repertoire::kAnsi, start);  // 100 frames for each of 18 cases
      for (std::size_t i = 0; i < run.frames.size(); ++i)
        ASSERT_EQ(CheckPlacement(run.shown[i], run.frames[i], size.knownRows), "")
            << "frame " << i << " on " << size.name << " with " << capabilities.name;
    }
  }
}

// A terminal whose own default colours are dark on light shows the screen as a dark one: every
// reset names the background it leaves, and the foreground before any character but a blank is
// drawn in it, and before the frame ends (the next one counts on it).
TEST(RenderOnATerminal, EveryResetGivesTheColoursExplicitly) {
  const FrameRun run = MakeRun(31, 200);
  for (std::size_t f = 0; f < run.frames.size(); ++f) {
    const std::string& frame = run.frames[f];
    bool foregroundNamed = true;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (frame[i] != '\x1b') {
        ASSERT_TRUE(foregroundNamed || frame[i] == ' ' || static_cast<unsigned char>(frame[i]) < 0x20)
            << "frame " << f << " draws '" << frame[i] << "' at byte " << i << " in a foreground not named";
        continue;
      }
      std::size_t end = i + 2;  // the final byte of the control sequence
      while (end < frame.size() && !(frame[end] >= 0x40 && frame[end] <= 0x7E)) ++end;
      ASSERT_LT(end, frame.size());
      const std::string sequence = frame.substr(i, end - i + 1);
      i = end;
      if (sequence.back() != 'm') continue;
      const std::string codes = ";" + sequence.substr(2, sequence.size() - 3) + ";";
      const bool names = codes.find(";3") != std::string::npos;
      if (codes.starts_with(";0;") || codes == ";;") {
        EXPECT_NE(codes.find(";4"), std::string::npos) << sequence;
        foregroundNamed = names;
      } else {
        foregroundNamed = foregroundNamed || names;
      }
    }
    EXPECT_TRUE(foregroundNamed) << "frame " << f << " ends in a foreground not named";
  }
}

// The local view on terminals of other sizes: nothing is written where the terminal has no cell
// or where writing would wrap or scroll (its last column when it is narrower than the view, its
// last row's last cell), and a smaller terminal gets the notice on its last row.
TEST(TerminalView, DrawsOnlyWhereTheTerminalHasRoom) {
  ScreenMaker maker(5);
  const doorkit::TerminalSize sizes[] = {{1, 1}, {3, 12}, {24, 80}, {25, 79}, {25, 80}, {40, 120}, {0, 0}};
  for (const doorkit::TerminalSize size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
    doorkit::TerminalView view;
    view.Resize(size);
    const int rows = std::max(size.rows, 1), columns = std::max(size.columns, 1);
    Screen screen;
    Screen shown;  // the kit's emulation of what the bytes make
    for (int frame = 0; frame < 20; ++frame) {
      screen = maker.ChangedFrom(screen);
      screen.lineWrap = true;
      const std::string bytes = view.Draw(screen);
      Screen walk = shown;
      doorkit::Emulator emulator(walk);
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b) {  // a whole sequence at once
          std::size_t end = i + 2;
          while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
          emulator.Feed(std::string_view(bytes).substr(i, end - i + 1));
          i = end;
          continue;
        }
        if (c >= 0x20 && c != 0x7F) {
          const bool lastCell = walk.cursorRow == std::min(rows, 25) && walk.cursorColumn == std::min(columns, 80);
          ASSERT_FALSE(lastCell) << "frame " << frame;
          ASSERT_LE(walk.cursorRow, rows) << "frame " << frame;
          ASSERT_LE(walk.cursorColumn, columns < 80 ? columns - 1 : 80) << "frame " << frame;
        }
        emulator.Feed(std::string_view(bytes).substr(i, 1));
      }
      shown = walk;
    }
    if (rows < 25 && columns > 20) {
      EXPECT_NE(shown.RowText(rows).find("This terminal is"), std::string::npos);
    }
  }
}

}  // namespace
