#pragma once
// What the rest of the kit uses of the line besides the Door... operations: key events with
// the local side's extended keys, the local view, terminal queries and more descriptors to
// wait on.
#include <optional>
#include <string_view>

#include "doorkit/input/caller_input_filter.h"
#include "doorkit/input/key_queue.h"
#include "doorkit/platform/wait.h"

namespace doorkit {

// The next key from either side, extended local keys included (arrows, F1-F12, Alt+letter);
// key kNone when `wait` is false and nothing waits. Sets doorControl.lastInputLocal. Serves the
// session while it waits, like DoorGetKey.
KeyEvent GetKeyEvent(bool wait);

// The gap after which a lone ESC counts as a key, for both sides (milliseconds).
void SetEscapeGap(int milliseconds);

// Sends buffered output to the caller and draws the local view. Every wait does it first.
void FlushOutput();
// The local console's screen is no longer known (a console attached, a shell ran on the
// terminal): it is cleared and drawn whole at the next flush.
void RedrawLocalView();

// Sends a query to the caller's terminal; its replies never reach the program as keys. A query
// that asks for RIPscrip (ESC[!) makes the "RIPSCRIP" reply be taken out of the input as well.
void SendTerminalQuery(std::string_view query);
// What the caller's terminal has answered so far (see QueryCursorPosition too).
const TerminalReplies& CallerReplies();

// Asks the caller's terminal where its cursor is and waits up to `timeoutMs` for the answer.
// The reply, and any that arrives later, never reaches the program as keys.
struct CursorPosition {
  int row;
  int column;
};
std::optional<CursorPosition> QueryCursorPosition(int timeoutMs);

// Handles that every wait watches besides the line's and the console's (a listening socket,
// say); ServeSession runs when one becomes ready.
void AddWaitHandle(WaitHandle handle);
void RemoveWaitHandle(WaitHandle handle);

// Ends the session because the line is gone: logs it and exits with errorlevel 1.
[[noreturn]] void CarrierLost(std::string_view why);

}  // namespace doorkit
