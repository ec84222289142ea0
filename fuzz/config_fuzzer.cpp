// Any bytes as a configuration file: every keyword line is at most 32 upper-case characters
// without blanks, its value holds no ";" and no blank at either end, and the kit's keywords
// apply without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "doorkit/config/config_syntax.h"
#include "doorkit/config/kit_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  doorkit::config::KitSettings settings;
  DoorForEachKeywordLine(text, [&settings](const doorkit::config::KeywordLine& line) {
    if (line.keyword.empty() || line.keyword.size() > doorkit::config::kKeywordLength) std::abort();
    for (const char c : line.keyword)
      if ((c >= 'a' && c <= 'z') || c == ' ' || c == '\t' || c == ';') std::abort();
    if (line.value.find(';') != std::string::npos || line.value.size() > doorkit::config::kLongestLine) std::abort();
    if (!line.value.empty() && (line.value.front() == ' ' || line.value.back() == '\t' || line.value.back() == ' '))
      std::abort();
    doorkit::config::ApplyKitKeyword(settings, line);
  });
  if (settings.sysopName && settings.sysopName->size() > 39) std::abort();
  return 0;
}
