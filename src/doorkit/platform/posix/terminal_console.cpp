// The terminal the door runs in, as the local console: keys read raw, the local view written on
// its alternate screen, fitted to its size, in its encoding; put back as it was found.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <initializer_list>
#include <string_view>

#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/line/line_service.h"
#include "doorkit/platform/posix/terminal_mode.h"
#include "doorkit/platform/posix/terminal_screen.h"

namespace doorkit {
namespace {

class TerminalConsole final : public Console {
 public:
  // Without an encoding given, the locale's is taken where it says UTF-8, else the terminal's.
  TerminalConsole(int input, int output, std::optional<bool> utf8) : input_(input), output_(output) {
    MakeTerminalRaw(input_);
    WriteAll(output_, kEnterViewScreen, false);
    LeaveWith(input_, output_, kLeaveViewScreen);
    utf8_ = utf8 ? *utf8 : LocaleIsUtf8() || AskTerminalForUtf8(input_, output_, typed_);
    AddWaitHandle(ResizeHandle());
    size_ = TerminalSizeOf(output_);
  }
  ~TerminalConsole() override { RestoreTerminal(input_); }

  std::size_t ReadKeys(std::span<unsigned char> into) override {
    if (!typed_.empty()) {  // typed while the terminal was asked about its encoding
      const std::size_t n = std::min(into.size(), typed_.size());
      std::copy_n(typed_.begin(), n, into.begin());
      typed_.erase(0, n);
      return n;
    }
    if (gone_) return 0;
    std::size_t count = 0;
    if (ReadAvailable(input_, into, count) == IoResult::kLost) {
      // The terminal has gone away, as when its window is closed: the session ends.
      gone_ = true;
      RequestHangUp();
    }
    return count;
  }

  void Write(std::string_view bytes) override {
    if (!gone_ && !WriteAll(output_, bytes, false)) gone_ = true;
  }

  WaitHandle InputHandle() const override { return gone_ ? -1 : input_; }
  bool WantsUtf8() const override { return utf8_; }
  TerminalSize Size() override {
    if (TakeResize()) size_ = TerminalSizeOf(output_);
    return size_;
  }
  void Leave() override {
    RemoveWaitHandle(ResizeHandle());
    RestoreTerminal(input_);  // with the alternate screen left
  }

 private:
  int input_;
  int output_;
  bool utf8_ = false;
  bool gone_ = false;
  std::string typed_;
  TerminalSize size_;
};

bool NamesUtf8(std::string_view value) {
  auto contains = [&](std::string_view what) {
    for (std::size_t i = 0; i + what.size() <= value.size(); ++i) {
      bool same = true;
      for (std::size_t k = 0; k < what.size() && same; ++k) {
        const char c = value[i + k];
        same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) == what[k];
      }
      if (same) return true;
    }
    return false;
  };
  return contains("UTF-8") || contains("UTF8");
}

}  // namespace

std::unique_ptr<Console> MakeTerminalConsole(int input, int output, std::optional<bool> utf8) {
  return std::make_unique<TerminalConsole>(input, output, utf8);
}

bool LocaleIsUtf8() {
  // The first of these that is set and not empty decides, as for the C library.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return NamesUtf8(value);
  }
  return false;
}

}  // namespace doorkit
