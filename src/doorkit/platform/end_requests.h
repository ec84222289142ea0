#pragma once
// What the system does to end a session (on POSIX systems the signals SIGHUP: the line is gone,
// SIGTERM, SIGINT and every other signal that ends a process by default: the BBS or the system
// ends the door; on Windows Ctrl+Break and closing the console window), turned into a request
// that the kit serves at its next wait or output, so that nothing is left half-written and the
// terminal is put back. A write to a line that is gone fails instead of ending the process, and
// is served the same way; so does a write past the file size limit.
#include "doorkit/platform/wait.h"

namespace doorkit {

enum class EndRequest { kNone, kHangUp, kTerminate };

// Installs the handlers (once; later calls do nothing).
void InstallSessionSignals();
EndRequest PendingEndRequest();
// Ready once an end request is pending: waits include it so that they end at once.
WaitHandle EndRequestHandle();
// The line or the local terminal has gone away (for transports that see it themselves).
void RequestHangUp();

}  // namespace doorkit
