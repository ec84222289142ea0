#include "common/replace_whole.h"

#include <string>

#include "common/file_failure.h"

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
  if (!outcome) NoteReplaceFailure(path, outcome);
  return static_cast<bool>(outcome);
}

void NoteReplaceFailure(std::string_view path, const doorkit::ReplaceOutcome& outcome) {
  std::string what = std::string("cannot be ") + (outcome.step ? outcome.step : "replaced");
  if (outcome.found != doorkit::FileKind::kMissing) what += std::string(": it is ") + doorkit::KindName(outcome.found);
  NoteFileFailure(path, what, outcome.error);
}

}  // namespace common
