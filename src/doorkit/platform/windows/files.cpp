/*
 * Tells what kind of thing a path names, and reads, appends to, lists and removes files through
 * Win32. Reading, appending and the readability test share one opening helper, which judges the
 * handle after the open, so that the thing checked is the thing used. The helper also hands back
 * the kind it found, from which a refusal can be worded. The directory and regular-file queries
 * look only at the path's attributes.
 */
#include "doorkit/platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "doorkit/ascii_text.h"
#include "doorkit/platform/private_names.h"
#include "doorkit/platform/windows/regular_open.h"
#include "doorkit/platform/windows/win32.h"

namespace doorkit {
namespace {

// Others may read, write and delete the file meanwhile: these reads and appends share it as the
// C library's own opens do.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD Attributes(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

// FILETIME counts 100 ns from 1601; the kit counts nanoseconds from 1970.
std::int64_t UnixNanoseconds(const FILETIME& time) {
  // The distance between the two epochs in 100 ns ticks. A time 10,000,000 ticks past it comes out
  // as 1,000,000,000, one second into 1970.
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000LL;
  const std::int64_t ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (ticks - kFrom1601To1970) * 100;
}

// Opens `path` as CreateFileA does, refusing anything but a regular file on a disk: a reparse
// point (a symbolic link, a junction) is opened as itself and refused, never followed.
HANDLE OpenRegular(const std::string& path, DWORD access, DWORD disposition, FileKind& found) {
  // Stays kMissing whenever the open itself fails, whatever the cause, so callers can tell "could
  // not open" from "opened, but the wrong kind".
  found = FileKind::kMissing;
  const HANDLE file = ::CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  found = KindOfOpenFile(file);
  if (found == FileKind::kRegular) return file;
  ::CloseHandle(file);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

// The type is asked first because a pipe, a console or another device has no file attributes to
// look at. The handle must have been opened with FILE_FLAG_OPEN_REPARSE_POINT, or a link's target
// would be judged instead of the link.
FileKind KindOfOpenFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileType(file) != FILE_TYPE_DISK) return FileKind::kDevice;
  if (::GetFileInformationByHandle(file, &information) && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return FileKind::kLink;
  return FileKind::kRegular;
}

FileKind KindOf(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::kMissing;
  // Tested before the directory bit, since a junction carries both and is to count as a link.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kDirectory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::kDevice;
  return FileKind::kRegular;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t mostBytes) {
  FileKind found = FileKind::kMissing;
  const HANDLE file = OpenRegular(path, GENERIC_READ, OPEN_EXISTING, found);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  // Whole blocks are read, so the last one may pass the limit and is cut off below: with a limit
  // of 10000, two full blocks give 16384 bytes and 10000 are kept. A failed read discards what
  // came before it.
  while (bytes.size() < mostBytes) {
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      ::CloseHandle(file);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  ::CloseHandle(file);
  if (bytes.size() > mostBytes) bytes.resize(mostBytes);
  return bytes;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::vector<DirectoryEntry> ListRegularFiles(const std::string& directory) {
  std::vector<DirectoryEntry> entries;
  WIN32_FIND_DATAA found{};
  const HANDLE search = ::FindFirstFileA((directory + "\\*").c_str(), &found);
  // A directory that cannot be searched gives the same empty list as one without files.
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
    entries.push_back({found.cFileName, UnixNanoseconds(found.ftLastWriteTime)});
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  return entries;
}

// The file system matches names without regard to case itself.
std::string ResolveFileName(std::string_view path) { return std::string(path); }

std::string WhyUnreadable(const std::string& path) {
  // Asked first because CreateFileA does not open a directory without a special flag, and the
  // reason would then read as a refused permission.
  if (IsDirectory(path)) return std::strerror(EISDIR);
  FileKind found = FileKind::kMissing;
  const HANDLE file = OpenRegular(path, GENERIC_READ, OPEN_EXISTING, found);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return "";
  }
  // The open worked but the helper turned the thing down, so the C library would have no error to
  // report for it.
  if (found != FileKind::kMissing) return std::string("it is ") + KindName(found);
  std::FILE* opened = std::fopen(path.c_str(), "rb");  // for the C library's reason
  if (!opened) return std::strerror(errno);
  std::fclose(opened);
  return "";
}

bool RemoveFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool AppendToFile(const std::string& path, std::string_view text) {
  FileKind found = FileKind::kMissing;
  // With append access alone the system puts each write at the file's current end, even when
  // another process has appended meanwhile. OPEN_ALWAYS makes the file when it is missing.
  const HANDLE file = OpenRegular(path, FILE_APPEND_DATA, OPEN_ALWAYS, found);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size();
  ::CloseHandle(file);
  return ok;
}

namespace {

std::string FullPath(const std::string& path) {
  char full[MAX_PATH * 4];
  const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // Zero is a failure, and a length not below the buffer's size is the room that would have been
  // needed. Either way the path is compared as it was given.
  return length == 0 || length >= sizeof full ? path : std::string(full, length);
}

}  // namespace

// The file system matches names without regard to case itself, so the full paths compare so.
bool SameFileName(std::string_view a, std::string_view b) {
  return EqualsIgnoringCase(FullPath(std::string(a)), FullPath(std::string(b)));
}

std::string WhyCannotMakeFileBeside(std::string_view path) {
  const std::string probe = PrivateNameFor(path);
  // CREATE_NEW fails on a name already taken, so no existing file is touched, and closing the
  // handle removes the probe.
  const HANDLE file = ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32::ErrorText(::GetLastError());
  ::CloseHandle(file);
  return "";
}

}  // namespace doorkit
