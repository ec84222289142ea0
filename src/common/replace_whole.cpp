/*
 * Replaces a file through the kit in one call, converting line ends first when asked, and keeps
 * the reason of a failure for the sysop's report.
 */
#include "common/replace_whole.h"

#include <string>

#include "common/file_failure.h"
#include "doorkit/files.h"

namespace common {

// A CR already before the LF stays, so "\r\n" comes out as CR CR LF.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool ReplaceFileWhole(std::string_view path, std::string_view contents, LineEnds ends) {
  const std::string withCrLf = ends == LineEnds::kCrLf ? WithCrLf(contents) : std::string();
  std::string failure;
  const bool replaced = DoorReplaceFile(path, ends == LineEnds::kCrLf ? std::string_view(withCrLf) : contents, &failure);
  if (!replaced) NoteFileFailure(path, failure, 0);
  return replaced;
}

}  // namespace common
