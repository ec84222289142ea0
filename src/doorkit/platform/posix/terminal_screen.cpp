/*
 * Learns a terminal's size and encoding. Resizes travel from the signal handler through a pipe:
 * OnResize writes a byte, the descriptor from ResizeHandle becomes readable, and TakeResize
 * empties it. The encoding is found by printing a test character between two cursor reports; this
 * needs raw mode, since a report ends without a newline.
 */
#include "doorkit/platform/posix/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "doorkit/platform/posix/descriptor_io.h"

namespace doorkit {
namespace {

int resizePipe[2] = {-1, -1};

// The pipe does not block, so a full one merely drops the byte; those already in it wake the
// reader. errno is put back for the code that was interrupted.
void OnResize(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(resizePipe[1], &byte, 1);
  errno = saved;
}

long long NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The column of the next cursor position report (ESC [ row ; column R) from `input`, within
// `waitMs`; other bytes go to `typed`.
std::optional<std::pair<int, int>> ReadCursorReport(int input, int waitMs, std::string& typed) {
  const long long deadline = NowMs() + waitMs;
  std::string reply;
  for (;;) {
    // Measured afresh for each byte, so steady typing cannot stretch the wait.
    const long long left = deadline - NowMs();
    if (left <= 0) break;
    pollfd ready{input, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    char byte = 0;
    if (::read(input, &byte, 1) != 1) break;
    reply.push_back(byte);
    if (reply[0] != '\x1b') {
      typed += reply;
      reply.clear();
      continue;
    }
    if (byte != 'R') {
      // Too long for a report: at the 17th byte it all counts as typed.
      if (reply.size() > 16) typed += reply, reply.clear();
      continue;
    }
    int row = 0, column = 0;
    if (std::sscanf(reply.c_str(), "\x1b[%d;%dR", &row, &column) == 2) return std::make_pair(row, column);
    typed += reply;
    reply.clear();
  }
  // An unfinished sequence, such as a lone Esc key, is handed on and not lost.
  typed += reply;
  return std::nullopt;
}

}  // namespace

TerminalSize TerminalSizeOf(int descriptor) {
  winsize size{};
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return TerminalSize{size.ws_row, size.ws_col};
}

int ResizeHandle() {
  if (resizePipe[0] >= 0) return resizePipe[0];
  if (::pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
  return resizePipe[0];
}

bool TakeResize() {
  if (resizePipe[0] < 0) return false;
  bool resized = false;
  char bytes[64];
  while (::read(resizePipe[0], bytes, sizeof bytes) > 0) resized = true;
  return resized;
}

bool AskTerminalForUtf8(int input, int output, std::string& typed) {
  constexpr int kReplyWaitMs = 400;
  if (!WriteAll(output, "\r\x1b[6n", false)) return false;
  const auto before = ReadCursorReport(input, kReplyWaitMs, typed);
  if (!before) return false;  // no answer: no ANSI terminal to ask
  if (!WriteAll(output, "\xE2\x94\x80\x1b[6n", false)) return false;
  const auto after = ReadCursorReport(input, kReplyWaitMs, typed);
  WriteAll(output, "\r\x1b[K", false);
  // From column 1, UTF-8 draws one cell and reports column 2, a difference of 1; a terminal
  // showing each of the three bytes reports column 4, a difference of 3.
  return after && after->first == before->first && after->second - before->second == 1;
}

}  // namespace doorkit
