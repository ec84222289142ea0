#pragma once
// The screen that the independent emulator pyte (tests/support/pyte_screen.py, run with
// /usr/bin/python3) makes of a byte stream, so that the kit's own emulation is not the only
// judge of what the door sends.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/render/terminal_abilities.h"
#include "doorkit/screen/screen.h"

namespace testing_support {

enum class PyteTerminal {
  kBbs,    // ANSI.SYS and BBS terminals: wrap at column 80 at once, ED 2 homes the cursor
  kXterm,  // a VT100-style terminal: the wrap waits for the next character, ED 2 stays
};

struct PyteOptions {
  PyteTerminal terminal = PyteTerminal::kBbs;
  bool avatar = false;  // translate AVATAR/0 codes first
  int columns = 80;     // the terminal's width; the screen reported is its first 80 columns
  int rows = 25;        // its height; rows beyond it are reported as blanks (grey on black)
  bool utf8 = false;    // the bytes are UTF-8 rather than CP437
  bool decLineDrawing = false;  // SO/SI and the DEC line-drawing set are taken in UTF-8 too
};

// The terminals a caller may have, which must all show the same: a BBS one, an 80-column one
// whose wrap waits for the next character, and one wider than 80 columns, which never wraps there.
struct CallerTerminal {
  const char* name;
  PyteOptions options;
};
inline std::vector<CallerTerminal> CallerTerminals(bool avatar = false) {
  return {{"BBS", {PyteTerminal::kBbs, avatar}},
          {"xterm", {PyteTerminal::kXterm, avatar}},
          {"xterm 120 wide", {PyteTerminal::kXterm, avatar, 120}}};
}

// What a caller's terminal does beyond the ANSI.SYS subset, and its encoding: the door must make
// the same screens with each set.
struct CallerCapabilities {
  const char* name;  // letters and digits only (it names test cases)
  doorkit::TerminalAbilities abilities;
  bool utf8;
};
inline std::vector<CallerCapabilities> CallerCapabilitySets() {
  return {{"Subset", {}, false},
          {"RepEch", {true, true, false}, false},
          {"RepEchRegions", {true, true, true}, false},
          {"Utf8", {}, true},
          {"Utf8RepEch", {true, true, false}, true},
          {"Utf8RepEchRegions", {true, true, true}, true},
          {"Utf8LineDrawing", {false, false, false, true}, true},
          {"Utf8RepEchRegionsLineDrawing", {true, true, true, true}, true}};
}
// pyte as a terminal with `capabilities` (the line-drawing set only where they have it).
inline PyteOptions WithCapabilities(PyteOptions options, const CallerCapabilities& capabilities) {
  options.utf8 = capabilities.utf8;
  options.decLineDrawing = capabilities.abilities.decLineDrawing;
  return options;
}
inline void PrintTo(const CallerCapabilities& capabilities, std::ostream* out) { *out << capabilities.name; }

// What a terminal of `rows` rows (24 and more) shows of `screen` when drawn in the rows it has:
// rows beyond it blank, the cursor within them, and its last cell, which is never written (it
// would scroll), as `shown` has it.
inline doorkit::Screen InRowsOf(doorkit::Screen screen, int rows, const doorkit::Screen& shown) {
  if (rows >= doorkit::kScreenRows) return screen;
  for (int r = rows + 1; r <= doorkit::kScreenRows; ++r)
    for (int c = 1; c <= doorkit::kScreenColumns; ++c) screen.At(r, c) = doorkit::Cell{};
  screen.At(rows, doorkit::kScreenColumns) = shown.At(rows, doorkit::kScreenColumns);
  screen.cursorRow = std::min(screen.cursorRow, rows);
  return screen;
}

// The screen pyte shows after `bytes` from a blank one (grey on black); the current attribute
// and line wrap are not reported and stay at their defaults. Nothing when python3 or pyte
// cannot be run.
std::optional<doorkit::Screen> PyteScreen(std::string_view bytes, PyteOptions options = {});
// The screens after each of the first `cuts[i]` bytes (in rising order) and at the end, from one
// run of pyte; empty when it cannot be run. With AVATAR codes no cut may fall inside one.
std::vector<doorkit::Screen> PyteScreens(std::string_view bytes, const std::vector<std::size_t>& cuts,
                                         PyteOptions options = {});

}  // namespace testing_support
