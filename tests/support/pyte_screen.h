#pragma once
// The screen that the independent emulator pyte (tests/support/pyte_screen.py, run with
// /usr/bin/python3) makes of a byte stream, so that the kit's own emulation is not the only
// judge of what the door sends.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The screen pyte shows after `bytes` from a blank one (grey on black); the current attribute
// and line wrap are not reported and stay at their defaults. Nothing when python3 or pyte
// cannot be run.
std::optional<doorkit::Screen> PyteScreen(std::string_view bytes, PyteOptions options = {});
// The screens after each of the first `cuts[i]` bytes (in rising order) and at the end, from one
// run of pyte; empty when it cannot be run. With AVATAR codes no cut may fall inside one.
std::vector<doorkit::Screen> PyteScreens(std::string_view bytes, const std::vector<std::size_t>& cuts,
                                         PyteOptions options = {});

}  // namespace testing_support
