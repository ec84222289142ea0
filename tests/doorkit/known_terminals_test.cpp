#include "doorkit/session/known_terminals.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

TEST(KnownTerminals, WhatATerminalSaysOfItselfGivesWhatItDoesBeyondTheAnsiSysSubset) {
  struct Case {
    const char* deviceAttributes;
    const char* terminalType;
    const char* abilities;
  };
  const Case cases[] = {
      {"=67;84;101;114;109;1.316c", "", "repeat, erase characters, scrolling regions"},  // CTerm
      {"?64;1;2;6;9;15;16;17;18;21;22;28c", "", "erase characters, scrolling regions, DEC line drawing"},
      {"?62;c", "", "erase characters, scrolling regions, DEC line drawing"},
      {"?65;1;9c", "xterm", "repeat, erase characters, scrolling regions, DEC line drawing"},
      {"?1;2c", "", "scrolling regions"},
      {"?6c", "", "scrolling regions"},
      {"?61;6;7;22c", "", "scrolling regions"},
      {"", "xterm-256color", "repeat, erase characters, scrolling regions"},
      {"?1;2c", "XTERM", "repeat, erase characters, scrolling regions"},
      {"", "SyncTERM", "repeat, erase characters, scrolling regions"},
      {"?6c", "putty", "erase characters, scrolling regions"},
      // PuTTY names itself xterm, and ignores line drawing in UTF-8 mode: a name never gives it.
      {"?6c", "xterm", "repeat, erase characters, scrolling regions"},
      {"", "vt220", "erase characters, scrolling regions"},
      // tmux answers as a VT100 but draws the line-drawing set in UTF-8 mode; screen does not.
      {"?1;2c", "tmux-256color", "erase characters, scrolling regions, DEC line drawing"},
      {"?1;2c", "screen-256color", "erase characters, scrolling regions"},
      // What names no terminal the door knows: the subset.
      {"", "", "none"},
      {"?99;1c", "", "none"},
      {"?60c", "", "none"},
      {"=1;2c", "", "none"},
      {"", "ANSI", "none"},
      {"", "ansi-bbs", "none"},
  };
  for (const Case& c : cases) {
    const KnownTerminal known = KnowTerminal(c.deviceAttributes, c.terminalType);
    EXPECT_EQ(AbilitiesText(known.abilities), c.abilities) << c.deviceAttributes << " / " << c.terminalType;
    EXPECT_EQ(known.name.empty(), !known.abilities.Any()) << c.deviceAttributes << " / " << c.terminalType;
  }
}

}  // namespace
}  // namespace doorkit
