#pragma once
// Opening the door's own files so that nothing planted at their names can turn the open
// against it: a symbolic link is never followed and a FIFO or device is never waited for.
#include <sys/types.h>

#include <string>

#include "doorkit/platform/files.h"

namespace doorkit {

// open(2) of `path` with `flags` (and `mode` for a file it makes), refusing anything but a
// regular file: the descriptor, blocking again, with `found` kRegular; or -1 with errno set and
// `found` saying what stands at the name (kMissing for a plain failure, such as ENOENT).
int OpenRegularFile(const std::string& path, int flags, mode_t mode, FileKind& found);

}  // namespace doorkit
