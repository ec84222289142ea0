#pragma once
// A fresh directory of a test's own under the system's temporary directory, removed with all
// it holds when it ends: tests that run at once (in other builds or worktrees) never meet.
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class ScratchDirectory {
 public:
  // `purpose` begins the directory's name, for whoever finds one left behind.
  explicit ScratchDirectory(std::string_view purpose);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside it.
  std::string Path(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A scratch directory that is the working directory for as long as it lives.
class ScratchWorkingDirectory : public ScratchDirectory {
 public:
  explicit ScratchWorkingDirectory(std::string_view purpose);
  ~ScratchWorkingDirectory();

 private:
  std::filesystem::path previous_;
};

}  // namespace testing_support
