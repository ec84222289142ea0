#include "doorkit/platform/private_names.h"

#include <atomic>
#include <charconv>

#include "doorkit/ascii_text.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/process.h"

namespace doorkit {
namespace {

// Reads the digits at the front of `text` and the dot after them; false when there are none.
bool TakeNumber(std::string_view& text, long& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end == text.data() || end == text.data() + text.size() || *end != '.') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

// The process of a private name of `name`, or 0 when `entry` is none.
long ProcessOf(std::string_view entry, std::string_view name) {
  if (entry.size() < name.size() + 2 || entry[0] != '.' || entry[name.size() + 1] != '.') return 0;
  if (!EqualsIgnoringCase(entry.substr(1, name.size()), name)) return 0;
  std::string_view rest = entry.substr(name.size() + 2);
  long pid = 0, serial = 0;
  if (!TakeNumber(rest, pid) || !TakeNumber(rest, serial) || rest != "new") return 0;
  return pid;
}

}  // namespace

std::string PrivateNameFor(std::string_view path) {
  static std::atomic<unsigned> serial{0};
  return std::string(DirectoryPart(path)) + "." + std::string(BaseName(path)) + "." +
         std::to_string(CurrentProcessId()) + "." + std::to_string(serial++) + ".new";
}

int RemoveLeftoverPrivateNames(std::string_view path) {
  const std::string dir(DirectoryPart(path));
  const std::string_view name = BaseName(path);
  if (name.empty()) return 0;
  int removed = 0;
  for (const DirectoryEntry& entry : ListRegularFiles(dir.empty() ? "." : dir)) {
    const long pid = ProcessOf(entry.name, name);
    if (pid > 0 && !ProcessRunning(pid) && RemoveFile(dir + entry.name)) ++removed;
  }
  return removed;
}

}  // namespace doorkit
