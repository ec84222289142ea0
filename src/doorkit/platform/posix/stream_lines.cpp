// The caller's line on descriptors the door inherited: standard input and output (stdio mode)
// or a TCP socket (socket mode, with or without telnet).
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <array>
#include <string>

#include "doorkit/line/telnet_line.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/posix/terminal_mode.h"

namespace doorkit {
namespace {

class StdioLine final : public Line {
 public:
  StdioLine(int input, int output) : input_(input), output_(output) {
    rawTerminal_ = MakeTerminalRaw(input_);
    out_.Attach(output_);
  }
  ~StdioLine() override {
    out_.Detach();
    if (rawTerminal_) RestoreTerminal(input_);
  }

  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    carrierLost = false;
    if (hungUp_) {
      carrierLost = true;
      return 0;
    }
    std::size_t count = 0;
    carrierLost = ReadAvailable(input_, into, count) == IoResult::kLost;
    return count;
  }

  bool Write(std::string_view bytes) override { return !hungUp_ && out_.Send(bytes); }
  std::size_t Unsent() const override { return hungUp_ ? 0 : out_.size(); }
  std::size_t SentUnread() const override { return hungUp_ ? 0 : out_.SentUnread(); }
  bool SendUnsent() override { return !hungUp_ && out_.SendQueued(); }
  WaitHandle OutputHandle() const override { return hungUp_ ? kNoWaitHandle : output_; }

  // Standard input and output are closed, leaving /dev/null in their place so that nothing
  // later writes into a descriptor that has been reused.
  void HangUp() override {
    if (hungUp_) return;
    hungUp_ = true;
    out_.Detach();
    if (rawTerminal_) RestoreTerminal(input_);
    rawTerminal_ = false;
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int descriptor : {input_, output_}) {
      if (null >= 0)
        ::dup2(null, descriptor);
      else
        ::close(descriptor);
    }
    if (null >= 0) ::close(null);
  }

  WaitHandle InputHandle() const override { return hungUp_ ? -1 : input_; }

 private:
  int input_;
  int output_;
  OutputQueue out_;
  bool rawTerminal_ = false;
  bool hungUp_ = false;
};

// Closes a descriptor; standard input, output and error get /dev/null in its place, so that
// nothing later uses one that has been reused.
void CloseDescriptor(int descriptor) {
  if (descriptor > STDERR_FILENO) {
    ::close(descriptor);
    return;
  }
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) {
    ::close(descriptor);
    return;
  }
  ::dup2(null, descriptor);
  ::close(null);
}

// The socket's raw bytes; telnet, where the socket carries it, is layered on top.
class SocketLine final : public Line {
 public:
  explicit SocketLine(int descriptor) : descriptor_(descriptor) { out_.Attach(descriptor_); }
  ~SocketLine() override {
    out_.Detach();
    if (descriptor_ >= 0) CloseDescriptor(descriptor_);
  }

  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    carrierLost = descriptor_ < 0;
    if (carrierLost) return 0;
    std::size_t count = 0;
    carrierLost = ReadAvailable(descriptor_, into, count) == IoResult::kLost;
    return count;
  }

  bool Write(std::string_view bytes) override { return descriptor_ >= 0 && out_.Send(bytes); }
  std::size_t Unsent() const override { return descriptor_ < 0 ? 0 : out_.size(); }
  std::size_t SentUnread() const override { return descriptor_ < 0 ? 0 : out_.SentUnread(); }
  bool SendUnsent() override { return descriptor_ >= 0 && out_.SendQueued(); }
  WaitHandle OutputHandle() const override { return descriptor_ < 0 ? kNoWaitHandle : descriptor_; }

  void HangUp() override {
    if (descriptor_ < 0) return;
    out_.Detach();
    ::shutdown(descriptor_, SHUT_RDWR);
    CloseDescriptor(descriptor_);
    descriptor_ = -1;
  }

  WaitHandle InputHandle() const override { return descriptor_; }

 private:
  int descriptor_;
  OutputQueue out_;
};

}  // namespace

std::unique_ptr<Line> MakeStdioLine(int input, int output) { return std::make_unique<StdioLine>(input, output); }

std::unique_ptr<Line> MakeSocketLine(int descriptor, bool telnet, bool telnetServer) {
  auto raw = std::make_unique<SocketLine>(descriptor);
  if (!telnet) return raw;
  return WithTelnet(std::move(raw), telnetServer);
}

}  // namespace doorkit
