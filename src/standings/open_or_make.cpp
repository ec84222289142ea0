#include "standings/open_or_make.h"

namespace standings {

std::unique_ptr<common::SharedFile> OpenOrMake(const char* path, std::span<const unsigned char> initial) {
  common::OpenResult opened = common::OpenWithRetry(path, "r+b");
  if (!opened && opened.error == common::OpenError::kNotFound) {
    opened = common::MakeSharedFile(path, std::string_view(reinterpret_cast<const char*>(initial.data()), initial.size()));
    if (opened.error == common::OpenError::kExists) {
      opened = common::OpenWithRetry(path, "r+b");
    }
  }
  return std::move(opened.file);
}

}  // namespace standings
