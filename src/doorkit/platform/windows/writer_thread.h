#pragma once
// Writing to a handle whose writes wait (a pipe, a COM port) on a thread of its own: the door
// queues its bytes here and goes on, and an event that the kit's wait watches is set each time
// the thread has written some, so that a caller who stops reading never holds the door.
#include <functional>
#include <memory>
#include <string_view>

#include "doorkit/platform/windows/win32.h"

namespace doorkit {

class WriterThread {
 public:
  // Writes from the start of the bytes and returns how many it wrote; may wait for room, and
  // may return 0 now and then. Sets `lost` once the handle takes no more. It runs on the
  // thread alone, and is dropped (with what it holds) when the thread ends.
  using WriteFunction = std::function<std::size_t(std::string_view bytes, bool& lost)>;

  explicit WriterThread(WriteFunction write);
  // The thread may be waiting in a write: it is left to end with the process, and what it
  // shares with this object lives as long as it does.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Queues the bytes for the thread; false once the handle has taken no more.
  bool Send(std::string_view bytes);
  // Whether the handle has taken no more.
  bool Lost() const;
  // Bytes queued and not written yet (those of a write still under way among them).
  std::size_t Unsent() const;
  // Drops what is queued and writes no more (the call has ended).
  void Stop();
  // Set each time the thread has written some, or found the handle gone; a wait that it ends
  // resets it.
  HANDLE WrittenEvent() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace doorkit
