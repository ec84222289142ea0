// The names of the kinds of file, the same on every system.
#include "doorkit/platform/files.h"

namespace doorkit {

const char* KindName(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing: return "missing";
    case FileKind::kRegular: return "a regular file";
    case FileKind::kLink: return "a symbolic link";
    case FileKind::kDirectory: return "a directory";
    case FileKind::kDevice: return "a device";
    case FileKind::kFifo: return "a FIFO";
    case FileKind::kOther: break;
  }
  return "no regular file";
}

}  // namespace doorkit
