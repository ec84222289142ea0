#pragma once
// Files that the nodes of a BBS share, each read or written under an exclusive lock on the
// whole file: an operation that finds the file locked by another node (or another open in this
// process) serves the session and tries again for up to 20 seconds. No lock outlives the call,
// so a door never holds a file while it waits for its caller. Names are matched without regard
// to case; a new file gets mode 0666 less the umask. Bytes are stored as they are given.
#include <functional>
#include <string>
#include <string_view>

enum class DoorFileResult {
  kDone,
  kNotFound,  // no such file (reading only; the other operations make it)
  kBusy,      // another node held the lock for 20 seconds
  kFailed,    // anything else: permissions, a bad path, a full disk; logged with the reason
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
