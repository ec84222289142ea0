// DoorSendFile: a screen file shown on both sides.
#include <string>
#include <string_view>

#include "doorkit/ascii_text.h"
#include "doorkit/kit_internal.h"
#include "doorkit/output/caller_frames.h"
#include "doorkit/platform/files.h"

namespace doorkit {
namespace {

// A screen file larger than this is shown only as far as this.
constexpr std::size_t kMostScreenBytes = std::size_t{1} << 24;

bool HasExtension(std::string_view path) { return BaseName(path).find('.') != std::string_view::npos; }

bool IsRipFile(std::string_view path) {
  return path.size() >= 4 && EqualsIgnoringCase(path.substr(path.size() - 4), ".RIP");
}

}  // namespace
}  // namespace doorkit

bool DoorSendFile(const char* path) {
  if (!path || !*path) return false;
  const std::string given(path);
  // A bare name tries the renditions the caller's terminal takes, the richest first, and
  // then the name as it stands.
  struct Candidate {
    std::string path;
    bool rip;
  };
  Candidate candidates[5];
  int count = 0;
  if (!doorkit::HasExtension(given)) {
    if (doorControl.userRip) candidates[count++] = {given + ".RIP", true};
    if (doorControl.userAvatar) candidates[count++] = {given + ".AVT", false};
    if (doorControl.userAnsi) candidates[count++] = {given + ".ANS", false};
    candidates[count++] = {given + ".ASC", false};
  }
  candidates[count++] = {given, doorkit::IsRipFile(given)};
  for (int i = 0; i < count; ++i) {
    const auto contents = doorkit::ReadFileBytes(doorkit::ResolveFileName(candidates[i].path), doorkit::kMostScreenBytes);
    if (!contents) continue;
    // A DOS end-of-file mark ends the screen (a description record may follow it).
    std::string_view screen(*contents);
    screen = screen.substr(0, screen.find('\x1a'));
    const int length = static_cast<int>(screen.size());
    if (candidates[i].rip) DoorDisplay(screen.data(), length, false);  // RIP is for the caller only
    else DoorDisplayEmulated(screen.data(), length, true);
    return true;
  }
  return false;
}
