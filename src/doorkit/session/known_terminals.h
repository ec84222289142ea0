#pragma once
// The terminals the door knows to do more than the ANSI.SYS subset, by what they say of
// themselves: the reply to the primary device attributes query (CSI c) and the telnet
// terminal type. Pure.
#include <string>
#include <string_view>

#include "doorkit/render/terminal_abilities.h"

namespace doorkit {

struct KnownTerminal {
  TerminalAbilities abilities;  // none when neither says a terminal the door knows
  std::string name;             // what it was known as, for the log ("" when not known)
};

// `deviceAttributes` as the reply's body after CSI ("?64;1;2;6;22c", "=67;84;101;114;109;1.316c",
// empty when none came); `terminalType` as the telnet client named it (any case, empty when
// it did not). Where both are known, the terminal gets what either says it has.
KnownTerminal KnowTerminal(std::string_view deviceAttributes, std::string_view terminalType);

// "repeat, erase characters, scrolling regions, DEC line drawing", or "none" for the ANSI.SYS subset.
std::string AbilitiesText(const TerminalAbilities& abilities);

}  // namespace doorkit
