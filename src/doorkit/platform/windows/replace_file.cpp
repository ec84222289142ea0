// Replacing a file whole on Windows: the new contents under a private name beside the file,
// written through to the disk, then moved over the old file in one step.
#include "doorkit/platform/replace_file.h"

#include <string>

#include "doorkit/platform/files.h"
#include "doorkit/platform/private_names.h"
#include "doorkit/platform/windows/win32.h"

namespace doorkit {

ReplaceOutcome ReplaceFileWhole(std::string_view path, std::string_view bytes) {
  const std::string target = ResolveFileName(path);
  // Only a regular file or a missing name is replaced: never a device, a directory or a link.
  const FileKind kind = KindOf(target);
  if (kind != FileKind::kMissing && kind != FileKind::kRegular) return {0, "replaced", kind};
  RemoveLeftoverPrivateNames(target);
  const std::string temporary = PrivateNameFor(target);
  const HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {static_cast<int>(::GetLastError()), "made"};
  DWORD written = 0;
  const bool whole = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                     written == bytes.size() && ::FlushFileBuffers(file);
  const DWORD writeError = whole ? 0 : ::GetLastError();
  ::CloseHandle(file);
  if (!whole) {
    ::DeleteFileA(temporary.c_str());
    return {static_cast<int>(writeError != 0 ? writeError : ERROR_WRITE_FAULT), "written"};
  }
  if (!::MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(temporary.c_str());
    return {static_cast<int>(error), "renamed"};
  }
  return {};
}

}  // namespace doorkit
