// The terminal the door runs in, as the local console: keys read raw, the local view written.
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/posix/terminal_mode.h"

namespace doorkit {
namespace {

class TerminalConsole final : public Console {
 public:
  TerminalConsole(int input, int output, bool utf8) : input_(input), output_(output), utf8_(utf8) {
    MakeTerminalRaw(input_);
  }
  ~TerminalConsole() override { RestoreTerminal(input_); }

  std::size_t ReadKeys(std::span<unsigned char> into) override {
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

 private:
  int input_;
  int output_;
  bool utf8_;
  bool gone_ = false;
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

std::unique_ptr<Console> MakeTerminalConsole(int input, int output, bool utf8) {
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
