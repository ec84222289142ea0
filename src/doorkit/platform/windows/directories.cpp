/*
 * Makes a directory together with its missing parents, and moves a file, to another volume too.
 */
#include "doorkit/platform/directories.h"

#include "doorkit/platform/windows/win32.h"

namespace doorkit {

bool MakeDirectories(const std::string& path) {
  // The search starts past a drive's root: "C:\A\B" makes "C:\A" first, then the whole path once
  // no separator is left.
  for (std::size_t cut = path.find_first_of("/\\", 3); ; cut = path.find_first_of("/\\", cut + 1)) {
    const std::string part = path.substr(0, cut);
    if (!part.empty() && !::CreateDirectoryA(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
    if (cut == std::string::npos) break;
  }
  // A plain file of that name also gives ERROR_ALREADY_EXISTS, so the result is checked.
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MoveFileTo(const std::string& from, const std::string& to) {
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

}  // namespace doorkit
