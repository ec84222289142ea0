/*
 * Builds and extracts two-byte messages that share a stream with ordinary bytes; the reader keeps
 * one flag between calls, so a message cut after its NUL is still recognised.
 */
#include "doorkit/platform/console_messages.h"

#include <algorithm>

namespace doorkit::console_messages {

std::string Message(char letter) { return std::string{kIntroducer, letter}; }

std::string WithoutIntroducers(std::string_view bytes) {
  std::string out(bytes);
  std::erase(out, kIntroducer);
  return out;
}

std::optional<char> MessageReader::Next(std::string_view& bytes, std::string& passed) {
  for (;;) {
    if (bytes.empty()) return std::nullopt;
    if (afterIntroducer_) {
      afterIntroducer_ = false;
      const char letter = bytes.front();
      bytes.remove_prefix(1);
      return letter;
    }
    const std::size_t at = bytes.find(kIntroducer);
    // Without a NUL, `at` is npos and substr takes all that is left.
    passed.append(bytes.substr(0, at));
    if (at == std::string_view::npos) {
      bytes = {};
      return std::nullopt;
    }
    bytes.remove_prefix(at + 1);
    afterIntroducer_ = true;
  }
}

}  // namespace doorkit::console_messages
