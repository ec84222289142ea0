#include "doorkit/platform/console_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/platform/console_messages.h"
#include "doorkit/platform/posix/descriptor_io.h"

namespace doorkit {
namespace {

namespace messages = console_messages;

class SocketConsole final : public Console {
 public:
  explicit SocketConsole(int descriptor) : descriptor_(descriptor) {}
  ~SocketConsole() override { ::close(descriptor_); }

  // The sysop's keys, with the console's messages taken out.
  std::size_t ReadKeys(std::span<unsigned char> into) override {
    if (ended_) return 0;
    std::size_t count = 0;
    if (ReadAvailable(descriptor_, into, count) == IoResult::kLost) ended_ = true;
    std::string_view received(reinterpret_cast<const char*>(into.data()), count);
    std::string keys;
    while (const auto message = fromConsole_.Next(received, keys))
      if (*message == messages::kShellEnded) shellRunning_ = false;
    std::copy(keys.begin(), keys.end(), into.begin());  // never longer than what was read
    return keys.size();
  }

  // Never waits: a console that does not keep up loses what it missed and is drawn whole
  // once it can take bytes again, so a stuck console never holds up the caller. While the
  // console runs the shell its terminal is the shell's, and the view waits for the redraw after.
  void Write(std::string_view bytes) override {
    if (!SendOwed() || shellRunning_) return;
    if (behind_) {
      pollfd ready{descriptor_, POLLOUT, 0};
      if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLOUT)) {
        RedrawLocalView();
        return;
      }
      behind_ = false;
    }
    std::string view = messages::WithoutIntroducers(bytes);
    std::string_view rest = view;
    if (!Send(rest)) {
      behind_ = !ended_;
      RedrawLocalView();
    }
  }

  WaitHandle InputHandle() const override { return ended_ ? kNoWaitHandle : descriptor_; }
  bool CanRunShell() const override { return !ended_; }
  void StartShell() override {
    shellRunning_ = true;
    owed_ = messages::Message(messages::kRunShell);
    SendOwed();
  }
  bool ShellRunning() override {
    SendOwed();
    return shellRunning_ && !ended_;
  }
  bool Ended() const override { return ended_; }

 private:
  // Sends what it can of `bytes` without waiting; false (the rest left in `bytes`) when the
  // socket has no room or the console has gone (ended_ set).
  bool Send(std::string_view& bytes) {
    while (!bytes.empty() && !ended_) {
      const ssize_t n = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      else ended_ = true;
    }
    return !ended_;
  }
  // A message is never dropped: what the socket had no room for goes ahead of everything else.
  bool SendOwed() {
    std::string_view rest = owed_;
    const bool sent = Send(rest);
    owed_.erase(0, owed_.size() - rest.size());
    return sent;
  }

  int descriptor_;
  bool ended_ = false;
  bool behind_ = false;
  bool shellRunning_ = false;
  std::string owed_;  // the part of a message not yet sent
  messages::MessageReader fromConsole_;
};

int listener = -1;
std::string listenerPath;
int listenerLock = -1;

// A door that listens on `path` holds a lock on `path`.lock for as long as it listens: another
// door on the node sees it so, without connecting, which the listening door would take for a
// sysop console. True when another door holds it; otherwise `lock` holds it now (or is -1 when
// no lock file can be had, and the connection probe decides).
bool AnotherDoorListens(const std::string& path, int& lock) {
  lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) == 0) return false;
  ::close(lock);
  lock = -1;
  return true;
}

bool SameUser(int descriptor) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A socket file left by a door that did not end cleanly (nobody listens: the connection is
// refused) is removed. One that anybody listens on, even a door too busy to take the probe,
// is left alone; the probe never waits, so a stuck door cannot hold up this one's start.
bool ClaimPath(const std::string& path, const sockaddr_un& address) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISSOCK(st.st_mode)) return false;
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return false;
  const bool stale = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                     errno == ECONNREFUSED;
  ::close(probe);
  return stale && ::unlink(path.c_str()) == 0;
}

}  // namespace

bool ListenForSysopConsole(const std::string& path) {
  if (listener >= 0) return true;
  sockaddr_un address{};
  if (!FillAddress(path, address)) {
    LogEvent("Sysop console: the socket name " + path + " is too long");
    return false;
  }
  int lock = -1;
  if (AnotherDoorListens(path, lock) || !ClaimPath(path, address)) {
    if (lock >= 0) ::close(lock);
    LogEvent("Sysop console: " + path + " is in use or not a socket");
    return false;
  }
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const mode_t oldMask = ::umask(0177);  // the socket is born mode 0600
  const bool bound = descriptor >= 0 && ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(descriptor, 2) != 0) {
    LogEvent("Sysop console: cannot listen on " + path + ": " + std::strerror(errno));
    if (descriptor >= 0) ::close(descriptor);
    if (lock >= 0) ::close(lock);
    return false;
  }
  listener = descriptor;
  listenerLock = lock;
  listenerPath = path;
  return true;
}

std::unique_ptr<Console> AcceptSysopConsole() {
  if (listener < 0) return nullptr;
  for (;;) {
    const int descriptor = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (descriptor < 0) return nullptr;
    if (SameUser(descriptor)) return std::make_unique<SocketConsole>(descriptor);
    LogEvent("Sysop console refused");
    ::close(descriptor);
  }
}

bool ListeningForSysopConsole() { return listener >= 0; }

WaitHandle SysopConsoleListener() { return listener; }

void StopListeningForSysopConsole() {
  if (listener < 0) return;
  ::close(listener);
  ::unlink(listenerPath.c_str());
  if (listenerLock >= 0) ::close(listenerLock);  // the file stays: a door starting now may hold it
  listener = listenerLock = -1;
  listenerPath.clear();
}

bool LocalConsoleShowsRemoteSessions() { return false; }

}  // namespace doorkit
