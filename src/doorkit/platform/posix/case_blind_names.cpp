/*
 * Finds an existing file whatever the letter case of its name: a direct stat first, then a scan of
 * its directory that stops at the first match.
 */
#include "doorkit/platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include "doorkit/ascii_text.h"

namespace doorkit {

std::string ResolveFileName(std::string_view path) {
  std::string wanted(path);
  struct stat st {};
  if (::stat(wanted.c_str(), &st) == 0) return wanted;

  const std::string prefix(DirectoryPart(wanted));
  const std::string name(BaseName(wanted));
  if (name.empty()) return wanted;
  const std::string dir = prefix.empty() ? "." : prefix;

  DIR* d = ::opendir(dir.c_str());
  if (!d) return wanted;
  std::string found = wanted;
  while (dirent* entry = ::readdir(d)) {
    if (EqualsIgnoringCase(entry->d_name, name)) {
      // Built on `prefix`, so a bare name gains no "." in front.
      found = prefix + entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace doorkit
