#pragma once
// The signals that end a session (SIGHUP: the line is gone; SIGTERM and SIGINT: the BBS or the
// system ends the door), turned into a request that the kit serves at its next wait or output,
// so that nothing is left half-written. SIGPIPE is caught and does nothing: a write to a line
// that is gone fails instead and is served the same way.
namespace doorkit {

enum class EndRequest { kNone, kHangUp, kTerminate };

// Installs the handlers (once; later calls do nothing).
void InstallSessionSignals();
EndRequest PendingEndRequest();
// Readable once an end request is pending: waits include it so that they end at once.
int EndRequestDescriptor();
// The line or the local terminal has gone away (for transports that see it themselves).
void RequestHangUp();

}  // namespace doorkit
