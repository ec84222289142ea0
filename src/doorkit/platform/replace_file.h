#pragma once
// Replacing a file whole: the new contents are written under a private name beside the file
// and renamed over it in one step, so that a reader (another node, the BBS showing a bulletin)
// opening it at any moment finds the old file or the new one, never a torn or empty one.
#include <string_view>

namespace doorkit {

struct ReplaceOutcome {
  int error = 0;               // 0 when the file was replaced; else the system's error number
  const char* step = nullptr;  // what failed: "made", "written" or "renamed"
  explicit operator bool() const { return error == 0; }
};

// Writes `bytes` as the whole of the file `path` (its name matched without regard to case, so
// an existing CB-USER.DAT is replaced by a write to cb-user.dat), with mode 0666 less the umask.
// On failure the old file stays as it was and no private name is left behind.
ReplaceOutcome ReplaceFileWhole(std::string_view path, std::string_view bytes);

}  // namespace doorkit
