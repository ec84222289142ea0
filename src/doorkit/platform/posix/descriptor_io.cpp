/*
 * Reads and writes raw descriptors, sorting the outcome of each system call into done, not now, or
 * lost for good. ReadAvailable and OutputQueue do not wait, while WriteAll does. A queue's Attach
 * picks what to write to and how to ask for unread bytes, Send and SendQueued drain the queue from
 * its front, and Detach undoes what Attach set up. Once a write is refused for a reason other than
 * room, gone_ makes later sends return false.
 */
#include "doorkit/platform/posix/descriptor_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


namespace doorkit {

IoResult ReadAvailable(int descriptor, std::span<unsigned char> into, std::size_t& count) {
  count = 0;
  for (;;) {
    pollfd ready{descriptor, POLLIN, 0};
    // A timeout of 0 makes poll answer at once, so the read below does not block even on a
    // descriptor without O_NONBLOCK.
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
    // Readable with zero bytes means end of file. An empty `into` would look the same, so it must
    // have room.
    if (n == 0) return IoResult::kLost;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return IoResult::kNothing;
    return IoResult::kLost;
  }
}

bool WriteAll(int descriptor, std::string_view bytes, bool socket) {
  while (!bytes.empty()) {
    const ssize_t n = socket ? ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                             : ::write(descriptor, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Sleeps until there is room, without a time limit, instead of spinning on EAGAIN.
      pollfd ready{descriptor, POLLOUT, 0};
      ::poll(&ready, 1, -1);
      if (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
      continue;
    }
    return false;
  }
  return true;
}

void OutputQueue::Attach(int descriptor) {
  // Releases an earlier writer and puts back changed flags before the fields are overwritten.
  Detach();
  descriptor_ = writer_ = descriptor;
  socket_ = IsSocket(descriptor);
  struct stat st {};
  const bool known = ::fstat(descriptor, &st) == 0;
  if (socket_ || (known && S_ISCHR(st.st_mode))) heldQuery_ = TIOCOUTQ;
  else if (known && S_ISFIFO(st.st_mode)) heldQuery_ = FIONREAD;
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (socket_ || flags < 0 || (flags & O_NONBLOCK) || !known || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
    return;  // never blocks as it is (a regular file, a device the door opened itself)
  // A pipe or a terminal opened afresh is a file description of its own, whose O_NONBLOCK
  // leaves the BBS's as it was. Where that cannot be had, the flag is set and put back later.
  const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal.
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (writer >= 0) {
    writer_ = writer;
    ownWriter_ = true;
    return;
  }
  if (::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0) restoreFlags_ = flags;
}

void OutputQueue::Detach() {
  if (ownWriter_) ::close(writer_);
  // Needs descriptor_, so it runs before the fields are reset; -1 means the flags were never
  // changed.
  if (restoreFlags_ >= 0) ::fcntl(descriptor_, F_SETFL, restoreFlags_);
  descriptor_ = writer_ = restoreFlags_ = -1;
  ownWriter_ = false;
  heldQuery_ = 0;
}

std::size_t OutputQueue::SentUnread() const {
  int count = 0;
  if (gone_ || heldQuery_ == 0 || ::ioctl(descriptor_, heldQuery_, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

bool OutputQueue::Send(std::string_view bytes) {
  if (gone_ || writer_ < 0) return false;
  // New bytes join behind the older ones before anything is sent, which keeps the order.
  queued_.Append(bytes);
  return SendQueued();
}

bool OutputQueue::SendQueued() {
  while (!gone_ && writer_ >= 0 && !queued_.empty()) {
    const std::string_view front = queued_.Front();
    const ssize_t n = socket_ ? ::send(writer_, front.data(), front.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                              : ::write(writer_, front.data(), front.size());
    if (n > 0) {
      // A write may take only part: of 100 bytes with 60 taken, the other 40 stay at the front for
      // the next round.
      queued_.Consume(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // no room now: the waits watch for it
    gone_ = true;
  }
  return !gone_ && writer_ >= 0;
}

bool IsSocket(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return descriptor >= 0 && ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

}  // namespace doorkit
