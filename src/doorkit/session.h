#pragma once
// What a door asks of the running session beyond door.h: the caller's time left, a line in
// the kit's log, what the caller's terminal does beyond the ANSI.SYS subset, and a line of
// text typed by the caller. Valid after DoorInit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/render/terminal_abilities.h"

// Seconds of the caller's time left now (never negative; 0 before DoorInit).
std::int64_t DoorSecondsLeft();
// Writes one line, stamped with the date and time, to the kit's log (control characters
// become spaces). Lines logged before DoorInit are written once the log is open.
void DoorLog(std::string_view text);
// What the caller's terminal answered it can do; nothing for a terminal that never said.
doorkit::TerminalAbilities DoorCallerAbilities();
// Reads a line that the caller (or the sysop) types, echoed as it is typed, ended by Enter:
// printable characters only, at most `most` of them, Backspace corrects. The session's time
// limit, inactivity and the sysop's keys apply while it waits.
std::string DoorInputLine(std::size_t most);
