/*
 * Finds out by trying whether a folder takes new files and whether a file can be appended to. Both
 * answer with the reason against it, or an empty string when there is none.
 */
#include "doorkit/platform/folder_checks.h"

#include "doorkit/platform/private_names.h"
#include "doorkit/platform/windows/win32.h"

namespace doorkit {

std::string WhyFolderUnwritable(const std::string& directory) {
  const std::string path = PrivateNameFor(directory + "\\DOORTEST.TMP");
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
  // Nothing was made at this point, so there is nothing to remove.
  if (file == INVALID_HANDLE_VALUE) return "cannot make a file there: " + win32::ErrorText(::GetLastError());
  std::string why;
  DWORD written = 0;
  if (!::WriteFile(file, "\n", 1, &written, nullptr) || written != 1)
    why = "cannot write a file there: " + win32::ErrorText(::GetLastError());
  ::CloseHandle(file);
  // The file is deleted after the close because it was opened without sharing. An earlier write
  // error is kept as the reason.
  if (!::DeleteFileA(path.c_str()) && why.empty()) why = "cannot remove a file there: " + win32::ErrorText(::GetLastError());
  return why;
}

std::string WhyNotAppendable(const std::string& path) {
  const HANDLE file = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A missing file is no objection, but a missing folder on the way gives another error and is
    // reported.
    return error == ERROR_FILE_NOT_FOUND ? "" : win32::ErrorText(error);
  }
  const bool plain = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  return plain ? "" : "it is not a plain file";
}

}  // namespace doorkit
