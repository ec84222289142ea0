// Ctrl+Break, Ctrl+C while the console is not in raw mode, closing the console window, logging
// off and shutting down: each asks the door to end, as the termination signals do on POSIX
// systems. The handler runs on a thread of its own; the kit serves the request at its next
// wait, which the event ends at once.
#include "doorkit/platform/end_requests.h"

#include <atomic>

#include "doorkit/platform/local_terminal.h"
#include "doorkit/platform/windows/console_window.h"

namespace doorkit {
namespace {

std::atomic<int> pendingRequest{static_cast<int>(EndRequest::kNone)};
HANDLE wakeEvent = nullptr;

void Request(EndRequest request) {
  // A hang-up is the stronger reason: it is kept when a termination follows.
  int expected = static_cast<int>(EndRequest::kNone);
  if (request == EndRequest::kHangUp)
    pendingRequest = static_cast<int>(request);
  else
    pendingRequest.compare_exchange_strong(expected, static_cast<int>(request));
  if (wakeEvent) ::SetEvent(wakeEvent);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // While the sysop's shell runs, Ctrl+C and Ctrl+Break are the shell's.
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && ShellHasConsole()) return TRUE;
  Request(EndRequest::kTerminate);
  // Once this returns after a close, log-off or shut-down the system ends the process: the
  // handler holds on while the door ends itself (within the few seconds the system allows).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) ::Sleep(4000);
  return TRUE;
}

// A crash leaves the console as the door had it (no echo, no line editing) to the command
// prompt that started it, unless it is put back first.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreTerminals();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallSessionSignals() {
  if (wakeEvent) return;
  wakeEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  ::SetUnhandledExceptionFilter(OnCrash);
}

EndRequest PendingEndRequest() { return static_cast<EndRequest>(pendingRequest.load()); }

WaitHandle EndRequestHandle() { return wakeEvent ? reinterpret_cast<WaitHandle>(wakeEvent) : kNoWaitHandle; }

void RequestHangUp() { Request(EndRequest::kHangUp); }

}  // namespace doorkit
