#include "doorkit/platform/end_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace doorkit {
namespace {

volatile sig_atomic_t pendingRequest = 0;  // an EndRequest
int wakePipe[2] = {-1, -1};
bool installed = false;

void Wake() {
  if (wakePipe[1] < 0) return;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  errno = saved;
}

void OnEndSignal(int number) {
  // A hang-up is the stronger reason: it is kept when a termination follows.
  if (number == SIGHUP)
    pendingRequest = static_cast<sig_atomic_t>(EndRequest::kHangUp);
  else if (pendingRequest == static_cast<sig_atomic_t>(EndRequest::kNone))
    pendingRequest = static_cast<sig_atomic_t>(EndRequest::kTerminate);
  Wake();
}

void OnBrokenPipe(int) {}

void Catch(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write returns, and the request is served
  ::sigaction(number, &action, nullptr);
}

}  // namespace

void InstallSessionSignals() {
  if (installed) return;
  installed = true;
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  Catch(SIGHUP, OnEndSignal);
  Catch(SIGTERM, OnEndSignal);
  Catch(SIGINT, OnEndSignal);
  // Caught rather than ignored, so that programs the door starts (the sysop's shell) get the
  // default back.
  Catch(SIGPIPE, OnBrokenPipe);
}

EndRequest PendingEndRequest() { return static_cast<EndRequest>(pendingRequest); }

WaitHandle EndRequestHandle() { return wakePipe[0]; }

void RequestHangUp() {
  pendingRequest = static_cast<sig_atomic_t>(EndRequest::kHangUp);
  Wake();
}

}  // namespace doorkit
