#pragma once
// Telling a regular file on a disk from what may be planted at its name: a reparse point (a
// symbolic link, a junction), opened as itself with FILE_FLAG_OPEN_REPARSE_POINT, or a device.
#include "doorkit/platform/files.h"
#include "doorkit/platform/windows/win32.h"

namespace doorkit {

// What the open `file` is: kRegular, kLink or kDevice.
FileKind KindOfOpenFile(HANDLE file);

}  // namespace doorkit
