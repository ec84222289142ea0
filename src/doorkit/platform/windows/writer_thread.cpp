/*
 * Runs writes that may block on a detached thread, which shares a queue, two flags and an event
 * with the WriterThread object. Send appends under the mutex and wakes the thread; the thread
 * copies a chunk, writes it unlocked, then removes what was written and sets the event. A lost
 * handle or Stop ends the loop. Thread and object each hold the shared state, so either may go
 * first.
 */
#include "doorkit/platform/windows/writer_thread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "doorkit/platform/unsent_bytes.h"

namespace doorkit {

struct WriterThread::Shared {
  WriteFunction write;
  HANDLE written = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);  // auto-reset: a wait takes it
  mutable std::mutex mutex;
  std::condition_variable queued;
  UnsentBytes bytes;       // the front is what the thread writes now
  bool lost = false;
  bool stop = false;
  ~Shared() { ::CloseHandle(written); }
};

namespace {

// One write takes at most this much, so that the queue's count goes down as it goes.
constexpr std::size_t kMostPerWrite = 4096;

}  // namespace

WriterThread::WriterThread(WriteFunction write) : shared_(std::make_shared<Shared>()) {
  shared_->write = std::move(write);
  std::thread([shared = shared_] {
    std::string chunk;
    for (;;) {
      {
        std::unique_lock lock(shared->mutex);
        shared->queued.wait(lock, [&] { return shared->stop || !shared->bytes.empty(); });
        if (shared->stop) break;
        const std::string_view front = shared->bytes.Front();
        // The copy lets Send append during the write, and the bytes stay queued until written, so
        // Unsent still counts them.
        chunk.assign(front.substr(0, std::min(front.size(), kMostPerWrite)));
      }
      bool lost = false;
      const std::size_t n = shared->write(chunk, lost);
      {
        std::lock_guard lock(shared->mutex);
        // Stop has already emptied the queue, so nothing may be taken from it after that.
        if (!shared->stop) shared->bytes.Consume(std::min(n, chunk.size()));
        shared->lost = shared->lost || lost;
        if (n > 0 || lost) ::SetEvent(shared->written);
        if (lost || shared->stop) break;
      }
    }
    // The object may keep Shared alive long after this, so what the function holds is released
    // here.
    shared->write = nullptr;
  }).detach();
}

WriterThread::~WriterThread() { Stop(); }

bool WriterThread::Send(std::string_view bytes) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->lost || shared_->stop) return false;
    shared_->bytes.Append(bytes);
  }
  shared_->queued.notify_one();
  return true;
}

bool WriterThread::Lost() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->lost;
}

std::size_t WriterThread::Unsent() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->stop ? 0 : shared_->bytes.size();
}

void WriterThread::Stop() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->bytes.Clear();
  }
  shared_->queued.notify_one();
}

HANDLE WriterThread::WrittenEvent() const { return shared_->written; }

}  // namespace doorkit
