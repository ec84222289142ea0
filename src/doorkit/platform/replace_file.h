#pragma once
// Replacing a file whole: the new contents are written under a private name beside the file
// and renamed over it in one step, so that a reader (another node, the BBS showing a bulletin)
// opening it at any moment finds the old file or the new one, never a torn or empty one.
#include <string_view>

#include "doorkit/platform/files.h"

namespace doorkit {

struct ReplaceOutcome {
  int error = 0;               // the system's error number, 0 when there is none
  const char* step = nullptr;  // what failed: "made", "written", "renamed" or "replaced"
  // What stands at the name when it is neither a regular file nor missing: it is not replaced.
  FileKind found = FileKind::kMissing;
  explicit operator bool() const { return step == nullptr; }
};

// Writes `bytes` as the whole of the file `path` (its name matched without regard to case, so
// an existing CB-USER.DAT is replaced by a write to cb-user.dat), with mode 0666 less the umask.
// Only a regular file or a missing name is replaced: a device, a FIFO, a directory or a symbolic
// link there is left alone (step "replaced", `found` saying what it is). On failure the old file
// stays as it was and no private name is left behind.
ReplaceOutcome ReplaceFileWhole(std::string_view path, std::string_view bytes);

}  // namespace doorkit
