#pragma once
// The sysop's terminal as the screen the local view is drawn on, for the door's local terminal
// and for the sysop console's process alike: its size and resizes, its encoding, and its
// alternate screen.
#include <string>

#include "doorkit/screen/screen.h"

namespace doorkit {

// Switches to the terminal's alternate screen (where it has one), and back, leaving the
// colours, line wrap and cursor as a shell expects them.
constexpr char kEnterViewScreen[] = "\x1b[?1049h";
constexpr char kLeaveViewScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// The size of the terminal on `descriptor`; 80 x 25 when it cannot be told.
TerminalSize TerminalSizeOf(int descriptor);

// Readable after the terminal was resized (SIGWINCH), until TakeResize(); the handler is
// installed on the first call.
int ResizeHandle();
// Whether a resize came since the last call.
bool TakeResize();

// Asks the terminal on `input` and `output` (raw mode) whether it takes UTF-8: the column after
// a box-drawing character in UTF-8 tells one cell from three. A terminal that does not answer
// within a moment is taken for CP437. Bytes typed meanwhile are kept in `typed`.
bool AskTerminalForUtf8(int input, int output, std::string& typed);

}  // namespace doorkit
