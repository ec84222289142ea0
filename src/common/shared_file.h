#pragma once
// Files shared between the nodes of a BBS, opened as DOS opened them with sharing: an open
// holds an exclusive lock on the whole file until the close, and an open that another open's
// lock refuses (in this process or another) is "access denied". Names are matched without
// regard to case inside the directory; a new file gets the spelling asked for, with mode 0666
// less the umask. Text modes ("wt", "rt") store each line break as CR LF.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "doorkit/shared_files.h"

namespace common {

enum class OpenError {
  kNone,
  kNotFound,  // no such file: callers that may make it do so now
  kDenied,    // still held by another node when the retries ran out
  kOther,     // anything else: permissions, a bad mode or path
  kExists,    // an exclusive creation ("x" mode) found the file there
};

// Which file an open has (device and inode, or volume and file index). Two opens of one file
// have the same; a file deleted and made again may get the old one's, so what a later open
// finds in it is still to be checked.
using FileIdentity = DoorFileIdentity;

class SharedFile {
 public:
  virtual ~SharedFile() = default;
  // Reads up to `size` bytes; returns how many were read (fewer at the end of the file). In a
  // text mode each CR LF read is given as "\n".
  virtual std::size_t Read(void* into, std::size_t size) = 0;
  // Writes all bytes; in a text mode each "\n" is stored as CR LF (so text for a text mode
  // ends its lines with "\n" alone: a "\r\n" would be stored as CR CR LF). False on failure,
  // here or at the Flush or Close that puts the bytes on disk, which note the reason for
  // FatalFileError ("cannot be written: No space left on device").
  virtual bool Write(const void* bytes, std::size_t size) = 0;
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  virtual bool Seek(long offset) = 0;  // from the start of the file
  // Cuts the file to `size` bytes (what a failed write left beyond it goes), and goes there.
  virtual bool Truncate(long size) = 0;
  virtual long Tell() = 0;
  virtual long Size() = 0;
  // Writes what is buffered to the file, keeping the lock; false if any write failed.
  virtual bool Flush() = 0;
  // Deletes the file while this open still holds its lock (the open stays usable until it is
  // closed). Opens waiting meanwhile then find no file, so no node goes on to work on the
  // deleted one. False when nothing was deleted.
  virtual bool Delete() = 0;
  // Writes what is buffered, closes and releases the lock; false if any write failed. The
  // destructor closes too, without telling.
  virtual bool Close() = 0;
  // Puts `contents` in place of the whole file in one step (as ReplaceFileWhole does, in a text
  // mode with each "\n" stored as CR LF): a reader finds the old file or the new one, never a
  // mix. This open then holds the new file, locked, at its start; an open that waited for the
  // old one opens the new one. False, the old file kept and the reason noted, on failure.
  virtual bool ReplaceWhole(std::string_view contents) = 0;
  // The file's identity; nothing when the system cannot tell.
  virtual std::optional<FileIdentity> Identity() = 0;

};

struct OpenResult {
  std::unique_ptr<SharedFile> file;  // closed (and unlocked) when released
  OpenError error = OpenError::kNone;
  explicit operator bool() const { return file != nullptr; }
};

// Opens `path` with a C mode string: "rb" (read), "r+b" (read and write an existing file),
// "wb" or "wt" (write, made or emptied), "w+b" (read and write, made or emptied), "ab" (write
// at the end, made if missing); "t" in place of "b" for a text mode. A mode that empties the
// file empties it only once the lock is held, so a node never empties a file another node is
// working on. A file that is made is made already locked, so no other node sees it before the
// maker has written it.
//
// "x" after the "w" ("wbx", "w+bx") makes the file only where none exists at that moment, and
// gives kExists otherwise: two nodes that both found no file do not empty what the other has
// just written, one makes it and the other opens the one it made.
//
// While access is denied it calls DoorKernel and tries again, for up to 20 seconds of the kit's
// clock, with a pause of a few milliseconds between tries; then it gives up with kDenied.
// Every other failure returns at once, among them a name that is no regular file: a symbolic
// link is never followed, a FIFO or device never opened (so never waited for).
OpenResult OpenWithRetry(std::string_view path, const char* mode);

// Makes `path` holding `contents` where no file of that name exists: "w+bx" with the contents
// there from the moment the file has its name, so that no node, not even one killed while
// making it, leaves it empty. Open for reading and writing at its start; kExists when a file
// of that name is there.
OpenResult MakeSharedFile(std::string_view path, std::string_view contents);

// Deletes the file whose name matches `path` without regard to case. A file that another open
// holds is deleted once it is released, waiting as OpenWithRetry does. (A file this caller
// holds open is deleted through its SharedFile::Delete.) False if none was deleted.
bool DeleteSharedFile(std::string_view path);

// Ends the session over a file that must exist and cannot be opened or made: the message in
// bright red on black, one key, errorlevel 1 without hanging up.
[[noreturn]] void FatalFileError(const char* name);

}  // namespace common
