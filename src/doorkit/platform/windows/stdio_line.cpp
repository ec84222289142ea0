// Stdio mode: the caller on the standard input and output the BBS gave the door.
#include "doorkit/platform/windows/reader_thread.h"
#include "doorkit/platform/windows/windows_lines.h"

namespace doorkit {
namespace {

class StdioLine final : public Line {
 public:
  StdioLine(HANDLE input, HANDLE output)
      : output_(output), reader_([input](std::span<unsigned char> into, bool& lost) -> std::size_t {
          DWORD n = 0;
          if (!::ReadFile(input, into.data(), static_cast<DWORD>(into.size()), &n, nullptr) || n == 0) lost = true;
          return n;
        }) {}

  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    if (hungUp_) {
      carrierLost = true;
      return 0;
    }
    return reader_.Take(into, carrierLost);
  }

  bool Write(std::string_view bytes) override {
    while (!hungUp_ && !bytes.empty()) {
      DWORD written = 0;
      if (!::WriteFile(output_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0)
        return false;
      bytes.remove_prefix(written);
    }
    return !hungUp_;
  }

  // Closing standard output ends the caller's side of the pipe.
  void HangUp() override {
    if (hungUp_) return;
    hungUp_ = true;
    ::CloseHandle(output_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  }

  WaitHandle InputHandle() const override {
    return hungUp_ ? kNoWaitHandle : reinterpret_cast<WaitHandle>(reader_.ReadyEvent());
  }

 private:
  HANDLE output_;
  ReaderThread reader_;
  bool hungUp_ = false;
};

}  // namespace

std::unique_ptr<Line> MakeStdioLine() {
  return std::make_unique<StdioLine>(::GetStdHandle(STD_INPUT_HANDLE), ::GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace doorkit
