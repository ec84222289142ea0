#include "common/show_screen.h"

#include "doorkit/door.h"

namespace common {
namespace {

int Length(std::string_view bytes) { return static_cast<int>(bytes.size()); }

}  // namespace

void ShowScreen(std::optional<std::string_view> plain, std::optional<std::string_view> ansi,
                std::optional<std::string_view> rip) {
  if (rip && doorControl.userRip) {
    // The caller's terminal draws the RIP screen; the local screen shows its text rendition.
    DoorDisplay(rip->data(), Length(*rip), false);
    if (const auto local = ansi ? ansi : plain) DoorDisplayEmulated(local->data(), Length(*local), false);
  } else if (ansi && doorControl.userAnsi) {
    DoorDisplayEmulated(ansi->data(), Length(*ansi), true);
  } else if (plain) {
    DoorDisplayEmulated(plain->data(), Length(*plain), true);
  }
}

}  // namespace common
