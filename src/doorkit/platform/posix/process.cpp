/*
 * Gives the rest of the program its view of the process and its surroundings: environment,
 * standard streams, process ids, directories and execute permission. Lookups that can fail return
 * an empty optional, and the two directory lookups grow their buffer until the path fits or a size
 * limit is passed.
 */
#include "doorkit/platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "doorkit/platform/posix/descriptor_io.h"

namespace doorkit {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as not set.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

void OpenClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Only EBADF shows a closed descriptor. Filling the gap keeps a file opened later from landing
    // on 0, 1 or 2 and receiving output meant for a standard stream.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number, which is fd, as the lower ones are open by now.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void WriteStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text, false); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

long CurrentProcessId() { return static_cast<long>(::getpid()); }

// Signal 0 only checks. EPERM means that the process exists but belongs to another user, so it
// counts as running.
bool ProcessRunning(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }
void WriteStandardOutput(std::string_view text) { WriteAll(STDOUT_FILENO, text, false); }

std::optional<std::string> CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> ProgramDirectory() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    // readlink cuts a long path without an error and adds no NUL, so a completely filled buffer
    // may be incomplete and is tried again at twice the size.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(n));
      const auto slash = path.find_last_of('/');
      if (slash == std::string::npos) return std::nullopt;
      // "/opt/bbs/door" gives "/opt/bbs", while "/door" gives "/" rather than an empty string.
      return slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    if (buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

bool StandardStreamsAreTerminals() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool MakeExecutable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  const mode_t mode = st.st_mode & 07777;
  // Execute is added only where read is allowed: 0644 becomes 0755, and 0640 becomes 0750.
  return ::chmod(path.c_str(), mode | ((mode & 0444) >> 2)) == 0;
}

bool RunsOnWindows() { return false; }

}  // namespace doorkit
