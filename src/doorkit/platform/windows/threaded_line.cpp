/*
 * Joins the two threads' buffers into one line; once hungUp_ is set, reads report the carrier
 * lost, sends fail and no wait handle is given.
 */
#include "doorkit/platform/windows/threaded_line.h"

namespace doorkit {

ThreadedLine::ThreadedLine(ReaderThread::ReadFunction read, WriterThread::WriteFunction write)
    : reader_(std::move(read)), writer_(std::move(write)) {}

std::size_t ThreadedLine::Read(std::span<unsigned char> into, bool& carrierLost) {
  if (hungUp_) {
    carrierLost = true;
    return 0;
  }
  return reader_.Take(into, carrierLost);
}

bool ThreadedLine::Write(std::string_view bytes) { return !hungUp_ && writer_.Send(bytes); }

// Nothing is sent here, as the writing thread does that by itself; the result only tells whether
// the line still stands.
bool ThreadedLine::SendUnsent() { return !hungUp_ && !writer_.Lost(); }

std::size_t ThreadedLine::Unsent() const { return hungUp_ ? 0 : writer_.Unsent(); }

WaitHandle ThreadedLine::OutputHandle() const {
  return hungUp_ ? kNoWaitHandle : reinterpret_cast<WaitHandle>(writer_.WrittenEvent());
}

WaitHandle ThreadedLine::InputHandle() const {
  return hungUp_ ? kNoWaitHandle : reinterpret_cast<WaitHandle>(reader_.ReadyEvent());
}

void ThreadedLine::HangUp() {
  if (hungUp_) return;
  hungUp_ = true;
  // The writer is told to stop before EndCall acts on the handle.
  writer_.Stop();
  EndCall();
}

}  // namespace doorkit
