/*
 * Builds failure messages from a phrase, what stands at the name and the system's reason, joined
 * by colons.
 */
#include "doorkit/file_failures.h"

#include <cstring>

namespace doorkit {

std::string FailureText(std::string_view what, int error) {
  std::string text(what);
  if (error != 0) text += std::string(": ") + std::strerror(error);
  return text;
}

std::string ReplaceFailureText(const ReplaceOutcome& outcome) {
  // A null step falls back to "cannot be replaced".
  std::string what = std::string("cannot be ") + (outcome.step ? outcome.step : "replaced");
  if (outcome.found != FileKind::kMissing) what += std::string(": it is ") + KindName(outcome.found);
  return FailureText(what, outcome.error);
}

}  // namespace doorkit
