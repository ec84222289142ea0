/*
 * Turns a C mode string into the access flags of a shared open: the first letter sets the base
 * access, later flags add to it, and a repeated or unknown flag refuses the whole string.
 */
#include "common/open_mode.h"

namespace common {

std::optional<OpenMode> ParseOpenMode(std::string_view mode) {
  if (mode.empty()) return std::nullopt;
  OpenMode result;
  DoorFileAccess& access = result.access;
  switch (mode.front()) {
    case 'r': access.read = true; break;
    case 'w': access.write = access.create = access.truncate = true; break;
    case 'a': access.write = access.create = access.append = true; break;
    default: return std::nullopt;
  }
  bool plus = false, binary = false, exclusive = false;
  for (const char flag : mode.substr(1)) {
    // "b" and "t" share one slot, so "wbt" is refused just as "wbb" is.
    bool& seen = flag == '+' ? plus : flag == 'x' ? exclusive : binary;
    if ((flag != '+' && flag != 'x' && flag != 'b' && flag != 't') || seen) return std::nullopt;
    seen = true;
    if (flag == '+') access.read = access.write = true;
    if (flag == 't') result.text = true;
  }
  if (exclusive) {
    if (mode.front() != 'w') return std::nullopt;
    access.exclusive = true;
  }
  return result;
}

}  // namespace common
