#include "doorkit/platform/posix/descriptor_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/platform/end_requests.h"

namespace doorkit {

IoResult ReadAvailable(int descriptor, std::span<unsigned char> into, std::size_t& count) {
  count = 0;
  for (;;) {
    pollfd ready{descriptor, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 0);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0 || (ready.revents & POLLNVAL)) return IoResult::kLost;
    if (polled == 0) return IoResult::kNothing;
    if (!(ready.revents & POLLIN)) return IoResult::kLost;  // POLLHUP or POLLERR with no data left

    const ssize_t n = ::read(descriptor, into.data(), into.size());
    if (n > 0) {
      count = static_cast<std::size_t>(n);
      return IoResult::kOk;
    }
    if (n == 0) return IoResult::kLost;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return IoResult::kNothing;
    return IoResult::kLost;
  }
}

namespace {

// Writes every byte, waiting while the descriptor is full. With `stopWhenEnding`, gives up as
// soon as a signal has asked the session to end.
bool WriteBytes(int descriptor, std::string_view bytes, bool socket, bool stopWhenEnding) {
  const auto ending = [&] { return stopWhenEnding && PendingEndRequest() != EndRequest::kNone; };
  while (!bytes.empty()) {
    if (ending()) return false;
    const ssize_t n = socket ? ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                             : ::write(descriptor, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A wait for room ends early when an end request comes, if it is to stop for one.
      pollfd fds[2] = {{descriptor, POLLOUT, 0}, {static_cast<int>(EndRequestHandle()), POLLIN, 0}};
      ::poll(fds, stopWhenEnding && fds[1].fd >= 0 ? 2 : 1, -1);
      if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

bool WriteAll(int descriptor, std::string_view bytes, bool socket) {
  return WriteBytes(descriptor, bytes, socket, false);
}

bool WriteToLine(int descriptor, std::string_view bytes, bool socket) {
  return WriteBytes(descriptor, bytes, socket, true);
}

bool IsSocket(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return descriptor >= 0 && ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

}  // namespace doorkit
