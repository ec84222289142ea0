/*
 * Opens a master and slave pair so that a test can play the terminal against real system calls,
 * and runs code that may end its process in a forked child. Both descriptors belong to the object
 * and are closed by its destructor if not before.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return;
  }
  char name[128] = {};
  ::ptsname_r(master_, name, sizeof name);
  slaveName_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) ADD_FAILURE() << "cannot open " << name;
}

PseudoTerminal::~PseudoTerminal() {
  CloseSlave();
  CloseMaster();
}

void PseudoTerminal::Type(std::string_view bytes) const {
  ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string PseudoTerminal::Read(std::size_t bytes, int timeoutMs) const {
  std::string out;
  // The timeout starts anew for each poll, so slow but steady output can take longer than
  // `timeoutMs` in total.
  while (out.size() < bytes) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

unsigned long PseudoTerminal::LocalFlags() const {
  termios settings{};
  ::tcgetattr(slave_ >= 0 ? slave_ : master_, &settings);
  return settings.c_lflag;
}

void PseudoTerminal::CloseSlave() {
  if (slave_ >= 0) ::close(slave_);
  // Marks it closed, so a second call or the destructor cannot close a reused number.
  slave_ = -1;
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

int ExitStatusOfChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // A body that returns ends in _exit, so the child never goes on into the parent's tests.
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Signal 9, for example, gives 137.
  return 128 + WTERMSIG(status);
}

}  // namespace testing_support
