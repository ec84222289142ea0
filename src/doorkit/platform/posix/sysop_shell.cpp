/*
 * Lends the terminal on standard input to a shell and takes it back afterwards. RunSysopShell
 * copies the present mode and turns on line editing, echo and signal keys; RunShellProcess then
 * forks, runs the shell and blocks until it ends. Only after that does the copied mode go back.
 */
#include "doorkit/platform/sysop_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "doorkit/platform/process.h"

namespace doorkit {

bool RunShellProcess() {
  static constexpr char kClear[] = "\x1b[0m\x1b[2J\x1b[H";
  [[maybe_unused]] const ssize_t cleared = ::write(STDOUT_FILENO, kClear, sizeof kClear - 1);

  const std::string shellPath = EnvironmentValue("SHELL").value_or("/bin/sh");
  const char* shell = shellPath.c_str();
  // Ctrl+C typed in the shell is the shell's: this process ignores it until the shell ends.
  // It is ignored before the fork so that none can reach this process in between.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t child = ::fork();
  // An ignored signal stays ignored across exec, so the child resets both first. execl returns
  // only on failure, which is how /bin/sh gets its turn.
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::execl(shell, shell, static_cast<char*>(nullptr));
    ::execl("/bin/sh", "sh", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (child > 0) {
    int status = 0;
    // A signal can interrupt the wait; without the retry the door would read keys beside a live
    // shell.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  // True means the fork succeeded, even when the child exited with 127.
  return child > 0;
}

bool RunSysopShell() {
  if (!::isatty(STDIN_FILENO)) return false;
  termios raw{};
  const bool haveMode = ::tcgetattr(STDIN_FILENO, &raw) == 0;
  if (haveMode) {
    termios cooked = raw;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST | ONLCR;
    cooked.c_lflag |= ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    cooked.c_cc[VMIN] = 1;
    cooked.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &cooked);
  }
  const bool ran = RunShellProcess();
  if (haveMode) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  return ran;
}

}  // namespace doorkit
