#include "standings/open_or_make.h"

namespace standings {

std::unique_ptr<common::SharedFile> OpenOrMake(const char* path, std::span<const unsigned char> initial,
                                               const char* fatalName) {
  common::OpenResult opened = common::OpenWithRetry(path, "r+b");
  if (!opened && opened.error == common::OpenError::kNotFound) {
    opened = common::OpenWithRetry(path, "w+bx");
    if (opened) {
      if (!opened.file->Write(initial.data(), initial.size()) || !opened.file->Seek(0)) common::FatalFileError(fatalName);
    } else if (opened.error == common::OpenError::kExists) {
      opened = common::OpenWithRetry(path, "r+b");
    }
  }
  if (!opened) common::FatalFileError(fatalName);
  return std::move(opened.file);
}

}  // namespace standings
