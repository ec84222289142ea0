// DoorSendFile: a screen file shown on both sides.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/kit_internal.h"
#include "doorkit/output/caller_output.h"
#include "doorkit/platform/files.h"

namespace doorkit {
namespace {

// The whole file, or nothing when it is not a readable file.
std::optional<std::string> ReadWhole(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HasExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.find('.') != std::string_view::npos;
}

bool IsRipFile(std::string_view path) {
  if (path.size() < 4) return false;
  std::string extension(path.substr(path.size() - 4));
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".RIP";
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
    const auto contents = doorkit::ReadWhole(doorkit::ResolveFileName(candidates[i].path));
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
