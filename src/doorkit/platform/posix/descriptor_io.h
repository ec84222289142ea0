#pragma once
// Reading what has arrived on a descriptor without waiting, and writing all of a text, with
// every sign of a lost line (end of file, EIO, EPIPE, ECONNRESET, hang-up) reported as such.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "doorkit/platform/unsent_bytes.h"

namespace doorkit {

enum class IoResult { kOk, kNothing, kLost };

// Reads what is there now into `into`: kOk with `count` set, kNothing, or kLost.
IoResult ReadAvailable(int descriptor, std::span<unsigned char> into, std::size_t& count);
// Writes every byte, waiting while the descriptor is full; false when the descriptor refuses
// them. A socket is written without raising SIGPIPE.
bool WriteAll(int descriptor, std::string_view bytes, bool socket);
// Whether `descriptor` is a socket (getsockname succeeds).
bool IsSocket(int descriptor);

// Output to the caller that never waits: the bytes the descriptor does not take now are kept,
// in order, and sent as it takes more. The kit's waits watch the descriptor for room, so time
// limits, sysop keys and signals are served while a caller is slow to read, or reads nothing.
class OutputQueue {
 public:
  // `descriptor` is written without waiting: a socket with MSG_DONTWAIT, a pipe or terminal
  // through a non-blocking open of its own (the BBS's descriptor keeps its mode).
  void Attach(int descriptor);
  // Closes what Attach opened; the descriptor itself stays the owner's.
  void Detach();
  // Queues the bytes and sends what goes now; false once the descriptor refuses them for good.
  bool Send(std::string_view bytes);
  // Sends what is queued, as far as it goes now; false once the line is gone.
  bool SendQueued();
  std::size_t size() const { return queued_.size(); }
  // What the system still holds of the bytes sent, not yet read at the other end: a socket's
  // send queue or a terminal's output queue (TIOCOUTQ), a pipe's contents (FIONREAD).
  std::size_t SentUnread() const;
  int descriptor() const { return descriptor_; }
  ~OutputQueue() { Detach(); }

 private:
  int descriptor_ = -1;      // the owner's descriptor, for polling
  int writer_ = -1;          // what is written to: a non-blocking open of the same file, or descriptor_
  bool ownWriter_ = false;   // writer_ was opened here
  bool socket_ = false;
  unsigned long heldQuery_ = 0;  // the ioctl that tells SentUnread (0: none)
  int restoreFlags_ = -1;    // the descriptor's flags, where O_NONBLOCK had to be set on it
  bool gone_ = false;
  UnsentBytes queued_;
};

}  // namespace doorkit
