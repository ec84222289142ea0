#include "doorkit/platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <strings.h>

namespace doorkit {

std::string ResolveFileName(std::string_view path) {
  std::string wanted(path);
  struct stat st {};
  if (::stat(wanted.c_str(), &st) == 0) return wanted;

  const auto slash = wanted.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : wanted.substr(0, slash));
  const std::string name = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
  if (name.empty()) return wanted;

  DIR* d = ::opendir(dir.c_str());
  if (!d) return wanted;
  std::string found = wanted;
  while (dirent* entry = ::readdir(d)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = slash == std::string::npos ? std::string(entry->d_name) : dir + "/" + entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace doorkit
