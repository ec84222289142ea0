#include "common/replace_whole.h"

#include <string>

#include "common/file_failure.h"
#include "doorkit/platform/replace_file.h"

namespace common {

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
  const doorkit::ReplaceOutcome outcome =
      ends == LineEnds::kCrLf ? doorkit::ReplaceFileWhole(path, WithCrLf(contents)) : doorkit::ReplaceFileWhole(path, contents);
  if (!outcome) NoteFileFailure(path, std::string("cannot be ") + outcome.step, outcome.error);
  return static_cast<bool>(outcome);
}

}  // namespace common
