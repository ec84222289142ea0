#pragma once
// Files shared between the processes of the nodes, each open holding an exclusive lock on the
// whole file until its close, as DOS file sharing did. The lock belongs to the open, not to the
// process: two opens within one process exclude each other as well (flock(2) on POSIX systems,
// the share modes of the open on Windows).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "doorkit/platform/files.h"
#include "doorkit/platform/replace_file.h"
#include "doorkit/shared_files.h"

namespace doorkit {

// What an open may do with the file (the public interface's access).
using FileAccess = ::DoorFileAccess;

enum class LockStep {
  kLocked,    // the file is open and locked, and its path names it
  kBusy,      // another open holds the lock: try again later
  kNotFound,  // no such file (or no such directory to make it in)
  kExists,    // an exclusive open found the file there already
  kFailed,    // anything else: permissions, no locks on this file system, a bad path, or
              // something other than a regular file at the name (LockingOpen::found says what)
};

// An open, locked file. Reads and writes are buffered; closing releases the lock.
class LockedFile {
 public:
  LockedFile(std::FILE* stream, std::string path) : stream_(stream), path_(std::move(path)) {}
  ~LockedFile() { Close(); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  std::size_t Read(void* into, std::size_t size);
  bool Write(const void* bytes, std::size_t size);
  bool Seek(long offset);
  long Tell();
  long Size();
  bool Flush();  // writes what is buffered; the lock stays held
  // Cuts the file (or lengthens it with zeros) to `size` bytes; what is buffered is written or
  // dropped first, so nothing lands beyond it afterwards.
  bool Truncate(long size);
  // Removes the file's name while the lock is held, if the name still leads to this file. The
  // open stays usable until it is closed; an open waiting for the lock then finds no file.
  bool Delete();
  // Flushes and closes. False if a write failed, now or before.
  bool Close();
  // The system's error number behind the first failed write, read, flush or close (0: none).
  int error() const { return error_; }
  // Puts `bytes` in place of the whole file, in one step where the system allows it
  // (ReplaceFileWhole on POSIX systems; rewritten under the lock on Windows): from then on this
  // open holds the new file, locked, positioned at its start. False, with `outcome` saying why
  // and the old file kept as it was, when the new one cannot be made.
  bool ReplaceWhole(std::string_view bytes, ReplaceOutcome& outcome);
  const std::string& path() const { return path_; }
  // The file's identity on its system (device and inode, volume and file index), to know it
  // again in a later open. False when the system cannot tell.
  bool Identify(std::uint64_t& volume, std::uint64_t& file);

 private:
  enum class Direction { kNone, kReading, kWriting };
  void Turn(Direction direction);
  void Fail();  // notes errno as the reason, once

  std::FILE* stream_;
  std::string path_;
  Direction direction_ = Direction::kNone;
  bool failed_ = false;
  int error_ = 0;
};

// One open of a shared file, tried until the lock is had. The file is opened on the first try
// and kept open while the lock is refused. Once the lock is held the path must still lead to
// the locked file; a file deleted or replaced meanwhile is opened afresh. A file that the open
// makes is created under its lock, so no other open can see it before this one holds it.
class LockingOpen {
 public:
  // `path` is matched without regard to case in its directory (ResolveFileName); a new file
  // gets the spelling of `path`.
  LockingOpen(std::string_view path, FileAccess access) : path_(path), access_(access) {}
  ~LockingOpen();
  LockingOpen(const LockingOpen&) = delete;
  LockingOpen& operator=(const LockingOpen&) = delete;

  // A file that this open makes holds `bytes` from the moment it has its name, so that no
  // other node (nor a node killed while making it) ever leaves it empty.
  void set_initialContents(std::string_view bytes) { initial_ = bytes; }

  // One attempt, without waiting.
  LockStep Try();
  // The locked file after Try gave kLocked.
  std::unique_ptr<LockedFile> Take();
  // The system's error number behind the last kFailed or kNotFound.
  int error() const { return error_; }
  // Whether the last try had to make the file (and failed there, if it failed).
  bool making() const { return making_; }
  // What the last kFailed found at the name when it was no regular file (a symbolic link or a
  // reparse point, a FIFO, a device, a directory), which is never opened; else kMissing.
  FileKind found() const { return found_; }

 private:
  LockStep Failed(int error);
  LockStep OpenDescriptor();
  LockStep CreateLocked();
  void CloseDescriptor();

  std::string path_;
  FileAccess access_;
  std::string opened_;  // the spelling that was opened
  std::intptr_t handle_ = -1;  // the system's handle of the open file, -1 while none is open
  bool locked_ = false;
  int error_ = 0;
  bool making_ = false;
  bool made_ = false;  // the descriptor is of a file this open made
  FileKind found_ = FileKind::kMissing;
  std::string initial_;
};

}  // namespace doorkit
