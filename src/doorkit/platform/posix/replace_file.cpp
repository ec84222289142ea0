#include "doorkit/platform/posix/replace_keeping_open.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/private_names.h"

namespace doorkit {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, so nodes running as one group share

int Fail(int fd, const std::string& temporary, const char* step, ReplaceOutcome& outcome) {
  outcome = {errno != 0 ? errno : EIO, step};
  if (fd >= 0) ::close(fd);
  ::unlink(temporary.c_str());
  return -1;
}

}  // namespace

int ReplaceKeepingOpen(const std::string& target, std::string_view bytes, ReplaceOutcome& outcome) {
  // The rename would put the file in place of whatever has the name: a device (the null device
  // replaced by a file), a FIFO, a link. Only a regular file or a missing name is replaced.
  const FileKind kind = KindOf(target);
  if (kind != FileKind::kMissing && kind != FileKind::kRegular) {
    outcome = {0, "replaced", kind};
    return -1;
  }
  RemoveLeftoverPrivateNames(target);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = PrivateNameFor(target);
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    outcome = {errno, "made"};
    return -1;
  }
  // Locked while no other process can know it yet; on disk before the rename, so that not even
  // a crash of the system leaves an empty file under the real name.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return Fail(fd, temporary, "made", outcome);
  if (!WriteAll(fd, bytes, false) || ::fdatasync(fd) != 0) return Fail(fd, temporary, "written", outcome);
  const FileKind now = KindOf(target);  // looked at again: a slow write leaves time to plant one
  if (now != FileKind::kMissing && now != FileKind::kRegular) {
    Fail(fd, temporary, "replaced", outcome);
    outcome = {0, "replaced", now};
    return -1;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) return Fail(fd, temporary, "renamed", outcome);
  outcome = {};
  return fd;
}

ReplaceOutcome ReplaceFileWhole(std::string_view path, std::string_view bytes) {
  ReplaceOutcome outcome;
  const int fd = ReplaceKeepingOpen(ResolveFileName(path), bytes, outcome);
  if (fd >= 0) ::close(fd);
  return outcome;
}

}  // namespace doorkit
