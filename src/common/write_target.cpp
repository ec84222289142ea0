/*
 * Refuses a write path by testing its resolved name twice: first for a kind other than missing or
 * regular, then against each non-empty own file name, resolved in the same way.
 */
#include "common/write_target.h"

#include "doorkit/files.h"

namespace common {

std::string WhyNotWriteTarget(std::string_view path, std::span<const std::string_view> ownFiles) {
  const std::string resolved = DoorResolveFileName(path);
  const DoorFileKind kind = DoorFileKindOf(resolved);
  if (kind != DoorFileKind::kMissing && kind != DoorFileKind::kRegular) return std::string("it is ") + DoorFileKindName(kind);
  for (const std::string_view own : ownFiles)
    if (!own.empty() && DoorSameFileName(resolved, DoorResolveFileName(own)))
      return "it is the door's own file " + std::string(own);
  return "";
}

}  // namespace common
