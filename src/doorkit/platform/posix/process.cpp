#include "doorkit/platform/process.h"

#include <unistd.h>

#include <cstdlib>

#include "doorkit/platform/posix/descriptor_io.h"

namespace doorkit {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

void WriteStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text, false); }
void WriteStandardOutput(std::string_view text) { WriteAll(STDOUT_FILENO, text, false); }

}  // namespace doorkit
