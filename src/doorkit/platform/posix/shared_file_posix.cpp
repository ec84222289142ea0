#include "doorkit/platform/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/ascii_text.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/regular_open.h"
#include "doorkit/platform/posix/replace_keeping_open.h"
#include "doorkit/platform/private_names.h"

namespace doorkit {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, so nodes running as one group share

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// What the opening steps give when they have a descriptor (locked already or not yet).
constexpr LockStep kOpened = LockStep::kLocked;

// True when `path` leads to the file open on `fd`.
bool PathNames(const std::string& path, int fd) {
  struct stat open {}, named {};
  if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The exclusive lock without waiting: 0 locked, EWOULDBLOCK held elsewhere, else the error.
int TryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno == EAGAIN ? EWOULDBLOCK : errno;
  }
  return 0;
}

// File systems without hard links: the new file is then made in place.
bool LinksUnsupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
         error == EXDEV || error == EMLINK;
}

const char* StreamMode(const FileAccess& access) {
  if (access.append) return access.read ? "a+" : "a";
  if (access.read && access.write) return "r+";
  return access.write ? "w" : "r";
}

}  // namespace

bool LockedFile::Identify(std::uint64_t& volume, std::uint64_t& file) {
  struct stat st {};
  if (!stream_ || ::fstat(::fileno(stream_), &st) != 0) return false;
  volume = static_cast<std::uint64_t>(st.st_dev);
  file = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

long LockedFile::Size() {
  if (!stream_) return -1;
  Flush();  // so that the size counts what this open has written
  struct stat st {};
  if (::fstat(::fileno(stream_), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool LockedFile::Delete() {
  if (!stream_ || !PathNames(path_, ::fileno(stream_))) return false;
  return ::unlink(path_.c_str()) == 0;
}

bool LockedFile::Truncate(long size) {
  if (!stream_ || size < 0) return false;
  Flush();  // a failed write drops what was buffered, so nothing is written after the cut
  direction_ = Direction::kNone;
  return ::ftruncate(::fileno(stream_), static_cast<off_t>(size)) == 0 && std::fseek(stream_, size, SEEK_SET) == 0;
}

bool LockedFile::ReplaceWhole(std::string_view bytes, ReplaceOutcome& outcome) {
  if (!stream_) return false;
  const int fd = ReplaceKeepingOpen(path_, bytes, outcome);
  std::FILE* replacement = fd >= 0 ? ::fdopen(fd, "r+") : nullptr;
  if (!replacement) {
    if (fd >= 0) {
      outcome = {errno, "opened"};
      ::close(fd);  // in place already; this open keeps the old file's lock
    }
    return false;
  }
  std::fclose(stream_);  // what was written to the old file is moot now
  stream_ = replacement;
  direction_ = Direction::kNone;
  failed_ = false;
  error_ = 0;
  return true;
}

LockingOpen::~LockingOpen() { CloseDescriptor(); }

LockStep LockingOpen::Failed(int error) {
  error_ = error;
  return error == ENOENT ? LockStep::kNotFound : LockStep::kFailed;
}

void LockingOpen::CloseDescriptor() {
  if (handle_ >= 0) ::close(Descriptor(handle_));
  handle_ = -1;
  locked_ = false;
}

LockStep LockingOpen::Try() {
  // A file that is replaced again each time it is locked is left to the next try.
  for (int round = 0; round < 4; ++round) {
    if (handle_ < 0) {
      const LockStep opened = OpenDescriptor();
      if (opened != kOpened) return opened;
    }
    if (!locked_) {
      const int error = TryLock(Descriptor(handle_));
      if (error == EWOULDBLOCK) return LockStep::kBusy;
      if (error != 0) {
        CloseDescriptor();
        return Failed(error);
      }
      locked_ = true;
    }
    if (!PathNames(opened_, Descriptor(handle_))) {  // deleted or replaced while this open waited
      CloseDescriptor();
      continue;
    }
    // A file this open has just made holds what it was made with.
    if (access_.truncate && !made_ && ::ftruncate(Descriptor(handle_), 0) != 0) {
      const int error = errno;
      CloseDescriptor();
      return Failed(error);
    }
    RemoveLeftoverPrivateNames(opened_);
    return LockStep::kLocked;
  }
  return LockStep::kBusy;
}

std::unique_ptr<LockedFile> LockingOpen::Take() {
  if (handle_ < 0 || !locked_) return nullptr;
  std::FILE* stream = ::fdopen(Descriptor(handle_), StreamMode(access_));
  if (!stream) {
    CloseDescriptor();
    return nullptr;
  }
  handle_ = -1;
  locked_ = false;
  return std::make_unique<LockedFile>(stream, opened_);
}

// Opens the file, or makes it.
LockStep LockingOpen::OpenDescriptor() {
  const int accessFlags = (access_.read && access_.write) ? O_RDWR : (access_.write ? O_WRONLY : O_RDONLY);
  const int extraFlags = access_.append ? O_APPEND : 0;
  making_ = made_ = false;
  found_ = FileKind::kMissing;
  for (int round = 0; round < 4; ++round) {
    if (!access_.exclusive) {
      opened_ = ResolveFileName(path_);
      // Only regular files are shared: a link, a device or a FIFO at the name is refused, never
      // followed nor waited for.
      FileKind kind = FileKind::kMissing;
      handle_ = OpenRegularFile(opened_, accessFlags | extraFlags, 0, kind);
      if (handle_ >= 0) return kOpened;
      if (kind != FileKind::kMissing) {
        error_ = 0;
        found_ = kind;
        return LockStep::kFailed;
      }
      if (errno != ENOENT || !access_.create) return Failed(errno);
    } else if (ResolveFileName(path_) != path_) {
      return LockStep::kExists;  // there under another spelling
    }
    const LockStep created = CreateLocked();
    made_ = created == kOpened;
    if (created != LockStep::kExists || access_.exclusive) return created;
    // Another open made it just now: open that one.
  }
  return LockStep::kBusy;
}

// Makes the file already locked: under a name of its own first, locked there, then linked
// to its real name (which fails if that exists).
LockStep LockingOpen::CreateLocked() {
  making_ = true;
  const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | (access_.append ? O_APPEND : 0);
  RemoveLeftoverPrivateNames(path_);

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = PrivateNameFor(path_);
    fd = ::open(temporary.c_str(), flags, kNewFileMode);
    if (fd < 0 && errno != EEXIST) return Failed(errno);
  }
  if (fd < 0) return Failed(EEXIST);
  if (!initial_.empty() && !WriteAll(fd, initial_, false)) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Failed(error);
  }

  const int lockError = TryLock(fd);
  const int linkError = lockError != 0 ? lockError : (::link(temporary.c_str(), path_.c_str()) == 0 ? 0 : errno);
  ::unlink(temporary.c_str());
  if (linkError == 0) {
    opened_ = path_;
    handle_ = fd;
    locked_ = true;
    return kOpened;
  }
  ::close(fd);
  if (linkError == EEXIST) return LockStep::kExists;
  if (lockError != 0 || !LinksUnsupported(linkError)) return Failed(linkError);

  fd = ::open(path_.c_str(), flags, kNewFileMode);
  if (fd < 0) return errno == EEXIST ? LockStep::kExists : Failed(errno);
  if (!initial_.empty() && (!WriteAll(fd, initial_, false) || ::lseek(fd, 0, SEEK_SET) != 0)) {
    ::close(fd);
    return Failed(errno);
  }
  opened_ = path_;
  handle_ = fd;
  return kOpened;
}

}  // namespace doorkit
