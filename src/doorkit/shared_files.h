#pragma once
// Files that the nodes of a BBS share, each read or written under an exclusive lock on the
// whole file: the whole file at once, or a file held open for records read and written in
// place. An open that finds the file locked by another node (or another open in this process)
// serves the session and tries again for up to 20 seconds. Names are matched without regard
// to case; a new file gets mode 0666 less the umask. Bytes are stored as they are given. Only
// a regular file is opened: a symbolic link is never followed, a FIFO or a device never opened.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {
class LockedFile;  // the platform's open of a shared file (private)
}

enum class DoorFileResult {
  kDone,
  kNotFound,  // no such file (reading only; the other operations make it)
  kBusy,      // another node held the lock for 20 seconds
  kFailed,    // anything else: permissions, a bad path, a full disk; logged with the reason
  kExists,    // an exclusive open (DoorFileAccess::exclusive) found the file there already
};

// The whole file, read under its lock.
DoorFileResult DoorReadSharedFile(std::string_view path, std::string& contents);
// Adds `bytes` at the end of the file under its lock, making the file when there is none.
DoorFileResult DoorAppendSharedFile(std::string_view path, std::string_view bytes);
// Reads the file (empty when there is none), lets `change` rewrite the contents and puts them
// in place of the whole file, all under one lock: no other node's change comes between the
// read and the write, and a reader finds the old file or the new one, never a mix. When
// `change` returns false the file is left as it is. `change` must not wait for the caller.
DoorFileResult DoorUpdateSharedFile(std::string_view path, const std::function<bool(std::string& contents)>& change);

// What an open of a shared file may do with it.
struct DoorFileAccess {
  bool read = false;
  bool write = false;
  bool create = false;     // make the file when none exists
  bool exclusive = false;  // only make it: when one exists already the open gives kExists
  bool truncate = false;   // empty it, once the lock is held
  bool append = false;     // every write goes to the end
};

// Which file an open has (device and inode, or volume and file index). Two opens of one file
// have the same; a file deleted and made again may get the old one's.
struct DoorFileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const DoorFileIdentity&) const = default;
};

// A shared file held open under its lock until Close (or its end). Reads and writes are
// buffered, positions count bytes from the start of the file. While it is open the kit notes
// it as held: a key wait that begins with a shared file held is logged as a fault, since no
// other node may wait for a caller's keys.
class DoorLockedFile {
 public:
  // Made by DoorOpenSharedFile and DoorTryOpenSharedFile.
  explicit DoorLockedFile(std::unique_ptr<doorkit::LockedFile> file);
  ~DoorLockedFile();
  DoorLockedFile(const DoorLockedFile&) = delete;
  DoorLockedFile& operator=(const DoorLockedFile&) = delete;

  // Reads up to `size` bytes; returns how many were read (fewer at the end of the file).
  std::size_t Read(void* into, std::size_t size);
  // Writes all bytes; false on failure, here or at the Flush or Close that puts them on disk.
  bool Write(const void* bytes, std::size_t size);
  bool Seek(long offset);
  long Tell();
  long Size();
  // Writes what is buffered; the lock stays held.
  bool Flush();
  // Cuts the file (or lengthens it with zeros) to `size` bytes.
  bool Truncate(long size);
  // Removes the file's name while the lock is held (the open stays usable until it is
  // closed): an open waiting for the lock then finds no file. False when nothing was removed.
  bool Delete();
  // Writes what is buffered, closes and releases the lock. False if a write failed, now or
  // before.
  bool Close();
  // Puts `bytes` in place of the whole file in one step: a reader finds the old file or the
  // new one, never a mix. This open then holds the new file, locked, at its start; an open
  // that waited for the old one opens the new one. False, the old file kept, on failure.
  bool ReplaceWhole(std::string_view bytes);
  // The file's identity; nothing when the system cannot tell.
  std::optional<DoorFileIdentity> Identity();
  // The name as it was opened (its spelling on disk).
  const std::string& path() const;
  // What failed and why, for the sysop: the first failed write ("cannot be written: No space
  // left on device") or the latest failed ReplaceWhole ("cannot be renamed: Permission
  // denied"); empty while nothing failed.
  const std::string& failure() const { return failure_; }

 private:
  bool Written(bool ok);

  std::unique_ptr<doorkit::LockedFile> file_;
  std::string failure_;
  bool writeFailed_ = false;
};

// What an open of a shared file gave.
struct DoorSharedOpen {
  std::unique_ptr<DoorLockedFile> file;  // null unless `result` is kDone
  DoorFileResult result = DoorFileResult::kFailed;
  // Unless kDone or kExists, what failed and why, for the sysop: "cannot be opened: it is a
  // FIFO", "cannot be made: Permission denied", "stayed locked by another node for 20 seconds".
  std::string failure;
  explicit operator bool() const { return file != nullptr; }
};

// Opens `path` under its lock, waiting for another node's lock as the operations above do.
// A mode that empties the file empties it only once the lock is held. A file the open makes is
// made already locked, holding `initialContents` from the moment it has its name, so that no
// other node (nor a node killed while making it) ever finds it empty. Nothing is logged: the
// caller decides what a failure means.
DoorSharedOpen DoorOpenSharedFile(std::string_view path, const DoorFileAccess& access,
                                  std::string_view initialContents = {});
// The same in one attempt, without waiting: kBusy at once while another open holds the lock.
// For a program outside a session (one run by the sysop's scheduler), which waits in its own way.
DoorSharedOpen DoorTryOpenSharedFile(std::string_view path, const DoorFileAccess& access);
