#pragma once
// Reading a handle that cannot be waited on (a pipe, a COM port) on a thread of its own: the
// bytes gather here, and an event that the kit's wait watches is set while any wait.
#include <functional>
#include <memory>
#include <span>

#include "doorkit/platform/windows/win32.h"

namespace doorkit {

class ReaderThread {
 public:
  // Reads what arrives into the span and returns how many bytes; may wait for them, and may
  // return 0 now and then. Sets `lost` once the handle is at its end.
  using ReadFunction = std::function<std::size_t(std::span<unsigned char> into, bool& lost)>;

  explicit ReaderThread(ReadFunction read);
  // The thread may be waiting in a read: it is left to end with the process, and what it
  // shares with this object lives as long as it does.
  ~ReaderThread();
  ReaderThread(const ReaderThread&) = delete;
  ReaderThread& operator=(const ReaderThread&) = delete;

  // The bytes read so far, as many as fit; `lost` once they are all taken and the handle
  // has ended.
  std::size_t Take(std::span<unsigned char> into, bool& lost);
  // Set while bytes wait or the end has come.
  HANDLE ReadyEvent() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace doorkit
