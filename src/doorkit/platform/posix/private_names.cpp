#include "doorkit/platform/posix/private_names.h"

#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>

namespace doorkit {
namespace {

struct SplitPath {
  std::string dir;   // with its trailing slash, or empty for the working directory
  std::string name;
};

SplitPath Split(std::string_view path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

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
  if (::strncasecmp(entry.data() + 1, name.data(), name.size()) != 0) return 0;
  std::string_view rest = entry.substr(name.size() + 2);
  long pid = 0, serial = 0;
  if (!TakeNumber(rest, pid) || !TakeNumber(rest, serial) || rest != "new") return 0;
  return pid;
}

bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

std::string PrivateNameFor(std::string_view path) {
  static std::atomic<unsigned> serial{0};
  const SplitPath split = Split(path);
  return split.dir + "." + split.name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".new";
}

int RemoveLeftoverPrivateNames(std::string_view path) {
  const SplitPath split = Split(path);
  if (split.name.empty()) return 0;
  DIR* directory = ::opendir(split.dir.empty() ? "." : split.dir.c_str());
  if (!directory) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(directory)) {
    if (!ProcessGone(ProcessOf(entry->d_name, split.name))) continue;
    if (::unlink((split.dir + entry->d_name).c_str()) == 0) ++removed;
  }
  ::closedir(directory);
  return removed;
}

}  // namespace doorkit
