/*
 * Checks a connect-back address and opens a stream socket to it, accepting loopback TCP and
 * Unix-domain sockets. TargetOf sorts the text into a path, a bare port or host:port and has
 * UnixTarget or TcpTarget fill in the socket address. ConnectAddressProblem stops there and
 * returns the message; ConnectBack goes on to connect under one deadline and returns a blocking
 * descriptor for its caller to close, or -1 with `error` set.
 */
#include "doorkit/platform/posix/connect_back.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "doorkit/platform/transports.h"

namespace doorkit {
namespace {

// Where a connect-back address leads, once checked.
struct Target {
  // Large enough and aligned for the three address kinds written into it; it starts zeroed, which
  // UnixTarget relies on.
  sockaddr_storage address{};
  socklen_t length = 0;
};

std::optional<int> PortOf(std::string_view text) {
  // Five digits cannot overflow the int: 99999 gets through the loop and fails the range check.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

bool IsLocalhost(std::string_view host) {
  constexpr std::string_view kName = "localhost";
  if (host.size() != kName.size()) return false;
  for (std::size_t i = 0; i < host.size(); ++i)
    if ((host[i] | 0x20) != kName[i]) return false;
  return true;
}

std::optional<Target> TcpTarget(std::string host, int port) {
  if (IsLocalhost(host)) host = "127.0.0.1";
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  Target target;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&target.address);
  if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    if ((ntohl(v4->sin_addr.s_addr) >> 24) != 127) return std::nullopt;
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    target.length = sizeof(sockaddr_in);
    return target;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&target.address);
  if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    if (!IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return std::nullopt;
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    target.length = sizeof(sockaddr_in6);
    return target;
  }
  return std::nullopt;
}

std::optional<Target> UnixTarget(std::string_view path) {
  Target target;
  auto* unixAddress = reinterpret_cast<sockaddr_un*>(&target.address);
  // A path that exactly fills sun_path is refused too, as its closing NUL needs a byte; a NUL
  // inside would cut the name short.
  if (path.size() >= sizeof unixAddress->sun_path || path.find('\0') != std::string_view::npos) return std::nullopt;
  unixAddress->sun_family = AF_UNIX;
  std::memcpy(unixAddress->sun_path, path.data(), path.size());
  // The 1 counts the closing NUL, already there because the address starts zeroed.
  target.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return target;
}

std::optional<Target> TargetOf(std::string_view address, std::string& problem) {
  const auto refuse = [&](std::string why) -> std::optional<Target> {
    problem = "-CONNECT " + std::string(address) + ": " + why;
    return std::nullopt;
  };
  // Any slash makes it a path, even with a colon in it, so a socket in the working directory has
  // to be given as ./name.
  if (address.find('/') != std::string_view::npos) {
    auto target = UnixTarget(address);
    return target ? target : refuse("the socket's path is too long");
  }
  if (const auto port = PortOf(address)) return TcpTarget("127.0.0.1", *port);
  // Splitting at the last colon keeps IPv6 whole: [::1]:2323 gives [::1] and 2323, and TcpTarget
  // takes the brackets off.
  const auto colon = address.rfind(':');
  const auto port = colon == std::string_view::npos ? std::nullopt : PortOf(address.substr(colon + 1));
  if (!port) return refuse("give a loopback address and port (127.0.0.1:PORT, [::1]:PORT) or a socket's path");
  auto target = TcpTarget(std::string(address.substr(0, colon)), *port);
  return target ? target : refuse("only loopback addresses (127.0.0.0/8, ::1, localhost) are accepted");
}

std::int64_t MonotonicMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string ConnectAddressProblem(std::string_view address) {
  std::string problem;
  TargetOf(address, problem);
  return problem;
}

int ConnectBack(std::string_view address, int timeoutMs, std::string& error) {
  const auto target = TargetOf(address, error);
  if (!target) return -1;
  // Closes the descriptor if one was opened. Callers pass the reason as a finished string, so
  // close cannot disturb the errno it came from.
  const auto fail = [&](int descriptor, const std::string& why) {
    error = "-CONNECT " + std::string(address) + ": " + why;
    if (descriptor >= 0) ::close(descriptor);
    return -1;
  };
  if (target->address.ss_family == AF_UNIX) {
    struct stat info{};
    const std::string path(address);
    if (::stat(path.c_str(), &info) != 0) return fail(-1, std::strerror(errno));
    if (!S_ISSOCK(info.st_mode)) return fail(-1, "not a socket");
  }
  const int descriptor = ::socket(target->address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) return fail(-1, std::strerror(errno));
  // Fixed once, so retries and the poll share the same time allowance; the steady clock ignores
  // changes to the calendar time.
  const std::int64_t giveUpMs = MonotonicMilliseconds() + timeoutMs;
  for (;;) {
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&target->address), target->length) == 0) break;
    if (errno == EINTR) continue;
    // A Unix-domain listener with a full backlog refuses at once: try again until the time is up.
    if (errno == EAGAIN) {
      if (MonotonicMilliseconds() >= giveUpMs) return fail(descriptor, "the listener takes no connection");
      ::usleep(10'000);
      continue;
    }
    // EINPROGRESS means the connection is still being made: poll waits for the time left until the
    // socket is writable, and SO_ERROR then tells success (0) from failure.
    if (errno != EINPROGRESS) return fail(descriptor, std::strerror(errno));
    pollfd ready{descriptor, POLLOUT, 0};
    const std::int64_t leftMs = giveUpMs - MonotonicMilliseconds();
    if (::poll(&ready, 1, leftMs > 0 ? static_cast<int>(leftMs) : 0) <= 0) return fail(descriptor, "timed out");
    int result = 0;
    socklen_t length = sizeof result;
    ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &result, &length);
    if (result != 0) return fail(descriptor, std::strerror(result));
    break;
  }
  // The line waits in poll and writes until all is sent, as on an inherited socket.
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

}  // namespace doorkit
