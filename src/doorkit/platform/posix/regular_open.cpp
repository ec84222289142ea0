#include "doorkit/platform/posix/regular_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace doorkit {
namespace {

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISLNK(mode)) return FileKind::kLink;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  return FileKind::kOther;
}

}  // namespace

FileKind KindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return FileKind::kMissing;
  return KindOfMode(st.st_mode);
}

int OpenRegularFile(const std::string& path, int flags, mode_t mode, FileKind& found) {
  found = FileKind::kMissing;
  // Non-blocking, so that a FIFO without a peer opens (or fails) at once rather than waiting.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    const int error = errno;
    // ELOOP: a link at the name; ENXIO: a FIFO that no process reads; EISDIR: a directory.
    if (error == ELOOP || error == ENXIO || error == EISDIR || error == EMLINK) {
      const FileKind kind = KindOf(path);
      if (kind != FileKind::kMissing && kind != FileKind::kRegular) found = kind;
    }
    errno = error;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    found = KindOfMode(st.st_mode);
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  found = FileKind::kRegular;
  return fd;
}

}  // namespace doorkit
