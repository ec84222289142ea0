/*
 * A detached thread calls the read function and appends the result to a buffer that Take empties
 * from the front. The mutex guards the bytes and the loss flag, and the event is set and reset
 * under it so that it matches them. Thread and object each hold the shared state, so it outlives
 * whichever ends first.
 */
#include "doorkit/platform/windows/reader_thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace doorkit {

struct ReaderThread::Shared {
  ReadFunction read;
  HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::mutex mutex;
  std::string bytes;  // read, not yet taken
  bool lost = false;
  std::atomic<bool> stop{false};
  ~Shared() { ::CloseHandle(ready); }
};

namespace {

// A caller who floods the line waits here rather than filling memory.
constexpr std::size_t kMostBuffered = 1 << 16;

}  // namespace

ReaderThread::ReaderThread(ReadFunction read) : shared_(std::make_shared<Shared>()) {
  shared_->read = std::move(read);
  std::thread([shared = shared_] {
    std::array<unsigned char, 4096> buffer{};
    while (!shared->stop) {
      bool lost = false;
      const std::size_t n = shared->read(buffer, lost);
      {
        std::lock_guard lock(shared->mutex);
        shared->bytes.append(reinterpret_cast<const char*>(buffer.data()), n);
        shared->lost = shared->lost || lost;
        if (n > 0 || lost) ::SetEvent(shared->ready);
        if (lost) return;
      }
      // The size is checked after the append, so one read can pass the limit: 65535 bytes held let
      // in 4096 more, 69631 in all.
      while (!shared->stop) {
        {
          std::lock_guard lock(shared->mutex);
          if (shared->bytes.size() < kMostBuffered) break;
        }
        ::Sleep(10);
      }
    }
  }).detach();
}

ReaderThread::~ReaderThread() { shared_->stop = true; }

std::size_t ReaderThread::Take(std::span<unsigned char> into, bool& lost) {
  std::lock_guard lock(shared_->mutex);
  const std::size_t count = std::min(into.size(), shared_->bytes.size());
  std::copy_n(shared_->bytes.begin(), count, into.begin());
  shared_->bytes.erase(0, count);
  // Loss is told with the last bytes: with 10 left and room for 4, calls return 4, 4 and 2, and
  // the third sets it. The event then stays set.
  lost = shared_->bytes.empty() && shared_->lost;
  if (shared_->bytes.empty() && !shared_->lost) ::ResetEvent(shared_->ready);
  return count;
}

HANDLE ReaderThread::ReadyEvent() const { return shared_->ready; }

}  // namespace doorkit
