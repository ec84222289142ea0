#pragma once
// What the kit asks of its own process: the environment and the standard streams.
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

// The value of an environment variable; nothing when it is unset or empty.
std::optional<std::string> EnvironmentValue(const char* name);

// Writes to standard error or standard output directly (before and outside the session).
void WriteStandardError(std::string_view text);
void WriteStandardOutput(std::string_view text);

}  // namespace doorkit
