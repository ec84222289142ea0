#pragma once
// Files shared between the nodes of a BBS, opened as DOS opened them with sharing: an open
// holds an exclusive lock on the whole file until the close, and an open that another process's
// lock refuses is "access denied". Names are matched without regard to case inside the
// directory; text modes ("wt", "rt") store each line break as CR LF.
#include <cstddef>
#include <memory>
#include <string_view>

namespace common {

enum class OpenError { kNone, kNotFound, kDenied, kOther };

class SharedFile {
 public:
  virtual ~SharedFile() = default;
  // Reads up to `size` bytes; returns how many were read (fewer at the end of the file).
  virtual std::size_t Read(void* into, std::size_t size) = 0;
  // Writes all bytes; in a text mode each "\n" is stored as CR LF. False on failure.
  virtual bool Write(const void* bytes, std::size_t size) = 0;
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  virtual bool Seek(long offset) = 0;  // from the start of the file
  virtual long Tell() = 0;
  virtual long Size() = 0;
};

struct OpenResult {
  std::unique_ptr<SharedFile> file;  // closed (and unlocked) when released
  OpenError error = OpenError::kNone;
  explicit operator bool() const { return file != nullptr; }
};

// Opens `path` with a C mode string ("rb", "r+b", "w+b", "wb", "wt"). A mode that truncates
// truncates only once the lock is held. While access is denied it calls DoorKernel and tries
// again, for up to 20 seconds of the kit's clock; then it gives up with kDenied.
OpenResult OpenWithRetry(std::string_view path, const char* mode);

// Deletes the file whose name matches `path` without regard to case. False if none was deleted.
bool DeleteSharedFile(std::string_view path);

// Ends the session over a file that must exist and cannot be opened or made: the message in
// bright red on black, one key, errorlevel 1 without hanging up.
[[noreturn]] void FatalFileError(const char* name);

}  // namespace common
