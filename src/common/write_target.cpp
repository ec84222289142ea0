#include "common/write_target.h"

#include "doorkit/platform/files.h"

namespace common {

std::string WhyNotWriteTarget(std::string_view path, std::span<const std::string_view> ownFiles) {
  const std::string resolved = doorkit::ResolveFileName(path);
  const doorkit::FileKind kind = doorkit::KindOf(resolved);
  if (kind != doorkit::FileKind::kMissing && kind != doorkit::FileKind::kRegular)
    return std::string("it is ") + doorkit::KindName(kind);
  for (const std::string_view own : ownFiles)
    if (!own.empty() && doorkit::SameFileName(resolved, doorkit::ResolveFileName(own)))
      return "it is the door's own file " + std::string(own);
  return "";
}

}  // namespace common
