#include "doorkit/platform/process.h"

#include <vector>

#include "doorkit/platform/windows/win32.h"

namespace doorkit {
namespace {

void WriteHandle(DWORD which, std::string_view text) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

}  // namespace

std::optional<std::string> EnvironmentValue(const char* name) {
  std::vector<char> value(256);
  for (;;) {
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return std::nullopt;
    if (length < value.size()) return std::string(value.data(), length);
    value.resize(length + 1);
  }
}

void WriteStandardError(std::string_view text) { WriteHandle(STD_ERROR_HANDLE, text); }
void WriteStandardOutput(std::string_view text) { WriteHandle(STD_OUTPUT_HANDLE, text); }

}  // namespace doorkit
