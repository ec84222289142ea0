#pragma once
// C mode strings ("r+b", "wt", "w+bx") as the shared files take them.
#include <optional>
#include <string_view>

#include "doorkit/shared_files.h"

namespace common {

struct OpenMode {
  DoorFileAccess access;
  bool text = false;  // line breaks stored as CR LF
};

// "r", "w" or "a", then in any order at most one each of "+", "b" or "t", and (after "w"
// only) "x". Nothing for anything else.
std::optional<OpenMode> ParseOpenMode(std::string_view mode);

}  // namespace common
