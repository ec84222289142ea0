#include "doorkit/platform/directories.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace doorkit {

bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MoveFileTo(const std::string& from, const std::string& to) {
  // link then unlink: the move fails rather than replace a file of the target's name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

}  // namespace doorkit
