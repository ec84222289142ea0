/*
 * Holds the one doorControl object and the kit state behind it. Kit() makes that state on first
 * use, and the Install functions replace its line, console or clock.
 */
#include "doorkit/kit_internal.h"
#include "doorkit/platform/clock.h"

DoorControl doorControl;

// Defaulted here because the header only declares KitState, and unique_ptr needs the full type to
// delete it.
DoorControl::DoorControl() = default;
DoorControl::~DoorControl() = default;
DoorControl::DoorControl(DoorControl&&) noexcept = default;
DoorControl& DoorControl::operator=(DoorControl&&) noexcept = default;

namespace doorkit {

KitState& Kit() {
  if (!doorControl.kit) {
    doorControl.kit = std::make_unique<KitState>();
    doorControl.kit->clock = MakeSystemClock();
  }
  return *doorControl.kit;
}

Clock& KitClock() { return *Kit().clock; }

void InstallLine(std::unique_ptr<Line> line) { Kit().line = std::move(line); }
void InstallConsole(std::unique_ptr<Console> console) { Kit().console = std::move(console); }
void InstallClock(std::unique_ptr<Clock> clock) { Kit().clock = std::move(clock); }

}  // namespace doorkit

doorkit::Clock& DoorClock() { return doorkit::KitClock(); }
