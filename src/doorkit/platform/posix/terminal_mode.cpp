/*
 * Keeps a small table of terminals made raw, with the settings and screen codes needed to put each
 * back. MakeTerminalRaw adds an entry, LeaveWith may then attach the codes, and RestoreTerminal
 * undoes and removes it. RestoreTerminals undoes whatever is left, at exit or on a fatal signal,
 * so the table has a fixed size and needs no allocation.
 */
#include "doorkit/platform/posix/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace doorkit {
namespace {

struct SavedTerminal {
  int descriptor = -1;
  termios settings{};
  int output = -1;              // where `leave` goes
  const char* leave = nullptr;  // bytes that put the screen back (static text)
};

// Counts and writes by hand, since this also runs in a signal handler, where buffered output is
// not allowed.
void WriteLeave(const SavedTerminal& terminal) {
  if (!terminal.leave || terminal.output < 0) return;
  std::size_t length = 0;
  while (terminal.leave[length]) ++length;
  [[maybe_unused]] const ssize_t n = ::write(terminal.output, terminal.leave, length);
}

constexpr int kMaxTerminals = 4;
SavedTerminal saved[kMaxTerminals];
volatile sig_atomic_t savedCount = 0;

void RestoreAtExit() { RestoreTerminals(); }

// A fatal signal: put the terminals back, then let the signal do what it does by default.
void OnFatalSignal(int number) {
  RestoreTerminals();
  ::signal(number, SIG_DFL);
  ::raise(number);
}

void WatchFatalSignals() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  std::atexit(RestoreAtExit);
  for (int number : {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}) {
    struct sigaction current {};
    ::sigaction(number, nullptr, &current);
    if (current.sa_handler != SIG_DFL) continue;  // someone else handles it (a sanitizer, say)
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(number, &action, nullptr);
  }
}

}  // namespace

bool MakeTerminalRaw(int descriptor) {
  termios settings{};
  if (::tcgetattr(descriptor, &settings) != 0) return false;
  bool known = false;
  // A terminal made raw twice keeps its first entry; saving again would record raw mode as the one
  // to go back to.
  for (int i = 0; i < savedCount; ++i) known = known || saved[i].descriptor == descriptor;
  if (!known && savedCount < kMaxTerminals) {
    saved[savedCount].descriptor = descriptor;
    saved[savedCount].settings = settings;
    // Counted last, after the fields are set, as a fatal signal may walk the table at any moment.
    savedCount = savedCount + 1;
  }
  WatchFatalSignals();

  termios raw = settings;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return ::tcsetattr(descriptor, TCSADRAIN, &raw) == 0;
}

void RestoreTerminal(int descriptor) {
  for (int i = 0; i < savedCount; ++i) {
    if (saved[i].descriptor != descriptor) continue;
    WriteLeave(saved[i]);
    ::tcsetattr(descriptor, TCSADRAIN, &saved[i].settings);
    // The last entry fills the gap: removing entry 0 of 3 moves entry 2 there and leaves a count
    // of 2.
    saved[i] = saved[savedCount - 1];
    savedCount = savedCount - 1;
    return;
  }
}

void RestoreTerminals() {
  // Entries stay in the table, so a second run sets the modes again but writes no codes.
  for (int i = savedCount - 1; i >= 0; --i) {
    WriteLeave(saved[i]);
    saved[i].leave = nullptr;  // once
    ::tcsetattr(saved[i].descriptor, TCSADRAIN, &saved[i].settings);
  }
}

void LeaveWith(int descriptor, int output, const char* bytes) {
  for (int i = 0; i < savedCount; ++i)
    if (saved[i].descriptor == descriptor) {
      saved[i].output = output;
      saved[i].leave = bytes;
    }
}

}  // namespace doorkit
