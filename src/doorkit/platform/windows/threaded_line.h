#pragma once
// A caller's line on a handle that can be neither waited on nor written without waiting (a
// pipe, a COM port): one thread reads it and another writes it, so that the door never waits
// on the handle, and a caller who stops reading is left to the kit's limits. Each kind of line
// ends the call its own way.
#include "doorkit/platform/windows/reader_thread.h"
#include "doorkit/platform/windows/writer_thread.h"
#include "doorkit/seams.h"

namespace doorkit {

class ThreadedLine : public Line {
 public:
  ThreadedLine(ReaderThread::ReadFunction read, WriterThread::WriteFunction write);

  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override;
  bool Write(std::string_view bytes) override;
  bool SendUnsent() override;
  std::size_t Unsent() const override;
  // What the handle's own buffer holds is not known: the line tells what its thread has yet
  // to write.
  std::size_t SentUnread() const override { return Unsent(); }
  WaitHandle OutputHandle() const override;
  WaitHandle InputHandle() const override;
  // Drops what is queued and ends the call, once.
  void HangUp() final;

 protected:
  virtual void EndCall() = 0;

 private:
  ReaderThread reader_;
  WriterThread writer_;
  bool hungUp_ = false;
};

}  // namespace doorkit
