#pragma once
// Files shared between the nodes of a BBS, opened as DOS opened them with sharing: an open
// holds an exclusive lock on the whole file until the close, and an open that another open's
// lock refuses (in this process or another) is "access denied". Names are matched without
// regard to case inside the directory; a new file gets the spelling asked for, with mode 0666
// less the umask. Text modes ("wt", "rt") store each line break as CR LF.
#include <cstddef>
#include <memory>
#include <string_view>

namespace common {

enum class OpenError {
  kNone,
  kNotFound,  // no such file: callers that may make it do so now
  kDenied,    // still held by another node when the retries ran out
  kOther,     // anything else: permissions, a bad mode or path
  kExists,    // an exclusive creation ("x" mode) found the file there
};

class SharedFile {
 public:
  virtual ~SharedFile() = default;
  // Reads up to `size` bytes; returns how many were read (fewer at the end of the file). In a
  // text mode each CR LF read is given as "\n".
  virtual std::size_t Read(void* into, std::size_t size) = 0;
  // Writes all bytes; in a text mode each "\n" is stored as CR LF (so text for a text mode
  // ends its lines with "\n" alone: a "\r\n" would be stored as CR CR LF). False on failure.
  virtual bool Write(const void* bytes, std::size_t size) = 0;
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  virtual bool Seek(long offset) = 0;  // from the start of the file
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
// Every other failure returns at once.
OpenResult OpenWithRetry(std::string_view path, const char* mode);

// Deletes the file whose name matches `path` without regard to case. A file that another open
// holds is deleted once it is released, waiting as OpenWithRetry does. (A file this caller
// holds open is deleted through its SharedFile::Delete.) False if none was deleted.
bool DeleteSharedFile(std::string_view path);

// Ends the session over a file that must exist and cannot be opened or made: the message in
// bright red on black, one key, errorlevel 1 without hanging up.
[[noreturn]] void FatalFileError(const char* name);

}  // namespace common
