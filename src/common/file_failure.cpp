#include "common/file_failure.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "doorkit/ascii_text.h"

namespace common {
namespace {

struct FileFailure {
  std::string path;
  std::string what;
  int error = 0;
};

FileFailure latest;

// The directory a path lies in, absolute, so the sysop knows which one to look at.
std::string DirectoryOf(std::string_view path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
  return error ? std::string(".") : absolute.parent_path().string();
}

std::string NameOf(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void NoteFileFailure(std::string_view path, std::string_view what, int error) {
  latest = FileFailure{std::string(path), std::string(what), error};
}

std::string FileFailureReport(std::string_view name) {
  // A failure noted for another file says nothing about this one.
  const std::string noted = NameOf(latest.path), wanted = NameOf(name);
  if (latest.path.empty() || !doorkit::EqualsIgnoringCase(noted, wanted))
    return "File error: " + std::string(name);
  std::string report = "File error: " + NameOf(latest.path) + " in " + DirectoryOf(latest.path) + " " + latest.what;
  if (latest.error != 0) report += std::string(": ") + std::strerror(latest.error);
  return report;
}

}  // namespace common
