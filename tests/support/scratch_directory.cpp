/*
 * Makes uniquely named directories under the system's temporary one and removes them on
 * destruction; the working-directory variant also enters its own and goes back afterwards.
 */
#include "support/scratch_directory.h"

#include <random>
#include <stdexcept>

namespace testing_support {

ScratchDirectory::ScratchDirectory(std::string_view purpose) {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::uint64_t tag = (std::uint64_t{random()} << 32) ^ random();
    std::filesystem::path candidate = base / ("cube-" + std::string(purpose) + "-" + std::to_string(tag));
    // False means the name is already taken, so another tag is drawn; other errors throw at once.
    if (std::filesystem::create_directory(candidate)) {
      path_ = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("no scratch directory could be made in " + base.string());
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScratchWorkingDirectory::ScratchWorkingDirectory(std::string_view purpose)
    : ScratchDirectory(purpose), previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path());
}

// Runs before the base destructor, so the process goes back before the directory is removed.
ScratchWorkingDirectory::~ScratchWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace testing_support
