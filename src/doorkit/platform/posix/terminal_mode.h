#pragma once
// Raw mode for a terminal the door reads keys from, and putting every such terminal back
// exactly as it was: at DoorExit, at the process's end, and on a fatal signal (RestoreTerminals).
#include "doorkit/platform/local_terminal.h"

namespace doorkit {

// Saves the terminal's settings and switches it to raw mode (no echo, no line editing, no
// signals from keys, bytes passed as they are). False when `descriptor` is not a terminal.
bool MakeTerminalRaw(int descriptor);
// Puts back one terminal and forgets it (its descriptor is about to be closed).
void RestoreTerminal(int descriptor);
// When the terminal on `descriptor` (made raw) is put back, `bytes` (a static text, such as the
// codes that leave the alternate screen) are written to `output` first, once.
void LeaveWith(int descriptor, int output, const char* bytes);

}  // namespace doorkit
