// Shared files with DOS share semantics, through the share modes of the opens: each locked open
// lets others only read the file (deny write), and asks for the right to delete it, which no
// other open shares, so two locked opens of a file always exclude each other, within one
// process as between processes. A plain read of the whole file (a screen the door shows from
// it) still works meanwhile, as it does beside an advisory lock. A refused open is tried again
// by the caller (the 20 s retry of common/shared_file).
#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "doorkit/platform/shared_file.h"
#include "doorkit/platform/windows/regular_open.h"
#include "doorkit/platform/windows/win32.h"

namespace doorkit {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

const char* StreamMode(const FileAccess& access) {
  if (access.append) return access.read ? "a+b" : "ab";
  if (access.read && access.write) return "r+b";
  return access.write ? "wb" : "rb";
}

int DescriptorFlags(const FileAccess& access) {
  const int direction = (access.read && access.write) ? _O_RDWR : (access.write ? _O_WRONLY : _O_RDONLY);
  return direction | _O_BINARY | (access.append ? _O_APPEND : 0);
}

DWORD Disposition(const FileAccess& access) {
  if (access.exclusive) return CREATE_NEW;
  return access.create ? OPEN_ALWAYS : OPEN_EXISTING;
}

// A file whose deletion is pending refuses opens with "access denied" until its last handle
// closes; it is busy, not forbidden.
bool DeletePending(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

bool LockedFile::Identify(std::uint64_t& volume, std::uint64_t& file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!stream_ || !::GetFileInformationByHandle(Handle(::_get_osfhandle(::_fileno(stream_))), &information)) return false;
  volume = information.dwVolumeSerialNumber;
  file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return true;
}

long LockedFile::Size() {
  if (!stream_) return -1;
  Flush();  // so that the size counts what this open has written
  const long long size = ::_filelengthi64(::_fileno(stream_));
  return size < 0 ? -1 : static_cast<long>(size);
}

// Marks the file for deletion: its name goes when this open closes it, and no open can be had
// meanwhile.
bool LockedFile::Delete() {
  if (!stream_) return false;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream_)));
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Rewritten under the lock: no other open can see the file meanwhile; a crash in the middle can
// leave it torn, which the rename of POSIX systems avoids.
bool LockedFile::Truncate(long size) {
  if (!stream_ || size < 0) return false;
  Flush();  // a failed write drops what was buffered, so nothing is written after the cut
  direction_ = Direction::kNone;
  return ::_chsize_s(::_fileno(stream_), size) == 0 && std::fseek(stream_, size, SEEK_SET) == 0;
}

bool LockedFile::ReplaceWhole(std::string_view bytes, ReplaceOutcome& outcome) {
  if (!stream_) return false;
  outcome = {EIO, "written"};
  if (std::fseek(stream_, 0, SEEK_SET) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size() ||
      std::fflush(stream_) != 0 || ::_chsize_s(::_fileno(stream_), static_cast<long long>(bytes.size())) != 0 ||
      std::fseek(stream_, 0, SEEK_SET) != 0)
    return false;
  direction_ = Direction::kNone;
  return true;
}

LockingOpen::~LockingOpen() { CloseDescriptor(); }

void LockingOpen::CloseDescriptor() {
  if (handle_ != -1) ::CloseHandle(Handle(handle_));
  handle_ = -1;
  locked_ = false;
}

LockStep LockingOpen::Try() {
  if (handle_ == -1) return OpenDescriptor();
  return LockStep::kLocked;
}

std::unique_ptr<LockedFile> LockingOpen::Take() {
  if (handle_ == -1 || !locked_) return nullptr;
  const int descriptor = ::_open_osfhandle(handle_, DescriptorFlags(access_));
  if (descriptor < 0) {
    CloseDescriptor();
    return nullptr;
  }
  std::FILE* stream = ::_fdopen(descriptor, StreamMode(access_));
  if (!stream) {
    ::_close(descriptor);  // closes the handle as well
    handle_ = -1;
    locked_ = false;
    return nullptr;
  }
  handle_ = -1;
  locked_ = false;
  return std::make_unique<LockedFile>(stream, path_);
}

// The open is the lock: it succeeds only while no other locked open of the file exists.
LockStep LockingOpen::OpenDescriptor() {
  DWORD access = (access_.read ? GENERIC_READ : 0) | (access_.write ? GENERIC_WRITE : 0);
  // Deleting under the lock needs the right to delete; a file that does not grant it is
  // opened without.
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  bool existed = true;  // OPEN_EXISTING, or OPEN_ALWAYS finding the file there
  for (const DWORD extra : {static_cast<DWORD>(DELETE), static_cast<DWORD>(0)}) {
    // A reparse point (a symbolic link, a junction) is opened as itself, to be refused below.
    file = ::CreateFileA(path_.c_str(), access | extra, FILE_SHARE_READ, nullptr, Disposition(access_),
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
      break;
    }
    error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    switch (error) {
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
        return LockStep::kBusy;
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return LockStep::kNotFound;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return LockStep::kExists;
      case ERROR_ACCESS_DENIED:
        return DeletePending(path_) ? LockStep::kBusy : LockStep::kFailed;
      default:
        return LockStep::kFailed;
    }
  }
  // Only plain files are shared: a device or a link named as a file is refused.
  found_ = KindOfOpenFile(file);
  if (found_ != FileKind::kRegular) {
    ::CloseHandle(file);
    return LockStep::kFailed;
  }
  found_ = FileKind::kMissing;
  const bool made = access_.exclusive || (access_.create && !existed);
  if (access_.truncate && !made && !::SetEndOfFile(file)) {
    ::CloseHandle(file);
    return LockStep::kFailed;
  }
  // A file made here gets what it was made with before any other open can see it.
  DWORD written = 0;
  if (made && !initial_.empty() &&
      (!::WriteFile(file, initial_.data(), static_cast<DWORD>(initial_.size()), &written, nullptr) ||
       ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)) {
    ::CloseHandle(file);
    return LockStep::kFailed;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  opened_ = path_;
  locked_ = true;
  return LockStep::kLocked;
}

}  // namespace doorkit
