#include "doorkit/session/known_terminals.h"

#include "doorkit/ascii_text.h"

namespace doorkit {
namespace {

constexpr TerminalAbilities kRegionOnly{false, false, true};
constexpr TerminalAbilities kEraseAndRegion{false, true, true};
constexpr TerminalAbilities kAll{true, true, true};
constexpr TerminalAbilities kEraseRegionAndLineDrawing{false, true, true, true};

struct Known {
  std::string_view prefix;  // of the reply or the name
  std::string_view name;
  TerminalAbilities abilities;
};

// Replies to CSI c. CTerm (SyncTERM) names itself in decimal character codes. DEC's own
// answer a conformance level: VT100 and VT102 have scrolling regions, the VT220 and later
// erase characters too; REP is no DEC sequence, so only a name says it. The terminals that
// answer as a VT220 or later (xterm, VTE, Konsole, kitty, foot, Windows Terminal) draw the DEC
// line-drawing set in UTF-8 mode as well; those that answer as a VT102 or VT100 (PuTTY, the
// Linux console, screen) are known to ignore it there. A telnet terminal type says it only for
// tmux, which draws the set in UTF-8 mode whatever terminal it runs in but answers as a VT100;
// "xterm" never says it, as PuTTY names itself so.
constexpr Known kDeviceAttributes[] = {
    {"=67;84;101;114;109", "CTerm", kAll},
    {"?62", "a VT220-class terminal", kEraseRegionAndLineDrawing},
    {"?63", "a VT320-class terminal", kEraseRegionAndLineDrawing},
    {"?64", "a VT420-class terminal", kEraseRegionAndLineDrawing},
    {"?65", "a VT520-class terminal", kEraseRegionAndLineDrawing},
    {"?61", "a VT100-class terminal", kRegionOnly},
    {"?1;", "a VT100-class terminal", kRegionOnly},
    {"?6c", "a VT102-class terminal", kRegionOnly},
};

// Telnet terminal types, compared in upper case. "ANSI" and "ANSI-BBS" promise no more than
// ANSI.SYS does: terminals of every kind send them.
constexpr Known kTerminalTypes[] = {
    {"SYNCTERM", "SyncTERM", kAll},
    {"XTERM", "xterm", kAll},
    {"PUTTY", "PuTTY", kEraseAndRegion},
    {"LINUX", "the Linux console", kEraseAndRegion},
    {"SCREEN", "screen", kEraseAndRegion},
    {"TMUX", "tmux", kEraseRegionAndLineDrawing},
    {"VT220", "a VT220", kEraseAndRegion},
    {"VT320", "a VT320", kEraseAndRegion},
    {"VT420", "a VT420", kEraseAndRegion},
    {"VT520", "a VT520", kEraseAndRegion},
    {"VT100", "a VT100", kRegionOnly},
    {"VT102", "a VT102", kRegionOnly},
};

template <std::size_t N>
const Known* Find(const Known (&table)[N], std::string_view said) {
  for (const Known& known : table)
    if (said.starts_with(known.prefix)) return &known;
  return nullptr;
}

void Add(KnownTerminal& terminal, const Known* known) {
  if (!known) return;
  terminal.name += (terminal.name.empty() ? "" : ", ") + std::string(known->name);
  terminal.abilities.repeatCharacter |= known->abilities.repeatCharacter;
  terminal.abilities.eraseCharacters |= known->abilities.eraseCharacters;
  terminal.abilities.scrollRegion |= known->abilities.scrollRegion;
  terminal.abilities.decLineDrawing |= known->abilities.decLineDrawing;
}

}  // namespace

KnownTerminal KnowTerminal(std::string_view deviceAttributes, std::string_view terminalType) {
  KnownTerminal terminal;
  Add(terminal, Find(kDeviceAttributes, deviceAttributes));
  Add(terminal, Find(kTerminalTypes, AsciiUpperCase(terminalType)));
  return terminal;
}

std::string AbilitiesText(const TerminalAbilities& abilities) {
  std::string text;
  const auto add = [&text](bool has, std::string_view what) {
    if (has) text += (text.empty() ? "" : ", ") + std::string(what);
  };
  add(abilities.repeatCharacter, "repeat");
  add(abilities.eraseCharacters, "erase characters");
  add(abilities.scrollRegion, "scrolling regions");
  add(abilities.decLineDrawing, "DEC line drawing");
  return text.empty() ? "none" : text;
}

}  // namespace doorkit
