#include "doorkit/platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "doorkit/platform/windows/win32.h"

namespace doorkit {
namespace {

// Others may read, write and delete the file meanwhile: these reads and appends share it as the
// C library's own opens do.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD Attributes(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

// FILETIME counts 100 ns from 1601; the kit counts nanoseconds from 1970.
std::int64_t UnixNanoseconds(const FILETIME& time) {
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000LL;
  const std::int64_t ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (ticks - kFrom1601To1970) * 100;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t mostBytes) {
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[8192];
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
  if (IsDirectory(path)) return std::strerror(EISDIR);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::strerror(errno);
  std::fclose(file);
  return "";
}

bool RemoveFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool AppendToFile(const std::string& path, std::string_view text) {
  const HANDLE file = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size();
  ::CloseHandle(file);
  return ok;
}

}  // namespace doorkit
