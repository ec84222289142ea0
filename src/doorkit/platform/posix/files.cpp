/*
 * Reads, appends to, lists, compares and removes files by path, and explains in words why a file
 * cannot be read or made. ReadFileBytes, WhyUnreadable and AppendToFile share OpenRegularFile,
 * which tells through `found` what kind of thing it met. The stat checks follow symbolic links, so
 * a link counts as what it points to.
 */
#include "doorkit/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "doorkit/ascii_text.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/regular_open.h"
#include "doorkit/platform/private_names.h"

namespace doorkit {
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t mostBytes) {
  FileKind found = FileKind::kMissing;
  const int fd = OpenRegularFile(path, O_RDONLY, 0, found);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  // The limit is tested before each read, so the text can overshoot by up to a buffer: with
  // mostBytes 10000, two full reads give 16384 bytes, cut to 10000 after the loop.
  while (bytes.size() < mostBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      // A read error gives up the part already read, so a caller never takes it for the whole
      // file.
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() > mostBytes) bytes.resize(mostBytes);
  return bytes;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<DirectoryEntry> ListRegularFiles(const std::string& directory) {
  std::vector<DirectoryEntry> entries;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string path = directory + "/" + entry->d_name;
    struct stat st {};
    // Also passes over subdirectories, "." and "..", and entries that vanished since readdir.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The time is in nanoseconds since the epoch: 2 s and 5 ns become 2000000005.
    entries.push_back({entry->d_name, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  }
  ::closedir(dir);
  return entries;
}

std::string WhyUnreadable(const std::string& path) {
  FileKind found = FileKind::kMissing;
  const int fd = OpenRegularFile(path, O_RDONLY, 0, found);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  if (found != FileKind::kMissing) return std::string("it is ") + KindName(found);
  // errno still holds the failure of the open, so no other call may come between.
  return std::strerror(errno);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool AppendToFile(const std::string& path, std::string_view text) {
  FileKind found = FileKind::kMissing;
  const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0666, found);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text, false);
  ::close(fd);
  return written;
}

bool SameFileName(std::string_view a, std::string_view b) {
  const std::string first(a), second(b);
  struct stat one {}, other {};
  // The same device and inode mean one file, even under two unlike names such as hard links.
  if (::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
      one.st_ino == other.st_ino)
    return true;
  // Otherwise the last components must match but for case, and the directories must be the same
  // one; this also settles names of files that do not exist yet.
  if (!EqualsIgnoringCase(BaseName(a), BaseName(b))) return false;
  const std::string dirA(DirectoryPart(a)), dirB(DirectoryPart(b));
  if (::stat(dirA.empty() ? "." : dirA.c_str(), &one) != 0 || ::stat(dirB.empty() ? "." : dirB.c_str(), &other) != 0)
    return dirA == dirB;
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::string WhyCannotMakeFileBeside(std::string_view path) {
  const std::string probe = PrivateNameFor(path);
  // O_EXCL makes the open fail rather than touch a file already there, so the unlink below removes
  // only the probe.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

}  // namespace doorkit
