#include "doorkit/platform/end_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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

// A broken pipe or a file grown past its size limit that the door's own write caused (the
// kernel sends those as from the process itself) is served where the write is checked: it
// fails with EPIPE, which is carrier loss, or EFBIG, a file error. Sent by another process,
// either asks the door to end like any other terminating signal.
void OnEndSignalUnlessOwnWrite(int number, siginfo_t* info, void*) {
  if (info && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
  OnEndSignal(number);
}

void Catch(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write returns, and the request is served
  ::sigaction(number, &action, nullptr);
}

void CatchWithSender(int number, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  ::sigaction(number, &action, nullptr);
}

// The other signals whose default is to end the process without a core dump: each ends the
// session as SIGTERM does, so that the terminal is put back. One the door was started with
// ignored stays ignored. (Those that dump core are watched with the terminal's raw mode.)
void CatchOtherEndSignals() {
  std::vector<int> numbers = {SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
                              SIGPWR,
#endif
#ifdef SIGSTKFLT
                              SIGSTKFLT,
#endif
  };
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
  for (const int number : numbers) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    Catch(number, OnEndSignal);
  }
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
  CatchWithSender(SIGPIPE, OnEndSignalUnlessOwnWrite);
  CatchWithSender(SIGXFSZ, OnEndSignalUnlessOwnWrite);
  CatchOtherEndSignals();
}

EndRequest PendingEndRequest() { return static_cast<EndRequest>(pendingRequest); }

WaitHandle EndRequestHandle() { return wakePipe[0]; }

void RequestHangUp() {
  pendingRequest = static_cast<sig_atomic_t>(EndRequest::kHangUp);
  Wake();
}

}  // namespace doorkit
