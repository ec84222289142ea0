#include "support/door_fixture.h"

#include <memory>

#include "doorkit/emu/emulator.h"
#include "doorkit/kit_internal.h"

namespace testing_support {

void DoorFixture::SetUp() {
  doorControl = DoorControl();
  auto ownedClock = std::make_unique<FakeClock>();
  clock = ownedClock.get();
  doorkit::InstallClock(std::move(ownedClock));
  auto ownedLine = std::make_unique<FakeLine>(*clock);
  line = ownedLine.get();
  doorkit::InstallLine(std::move(ownedLine));
  doorControl.userAnsi = true;
  doorkit::SetExitHandler([](int errorlevel) { throw SessionEnded{errorlevel}; });
  doorkit::SetHeldFileHandler(
      [](std::string_view paths) { ADD_FAILURE() << "a key wait began with shared files held open: " << paths; });
}

void DoorFixture::TearDown() {
  doorkit::SetExitHandler(nullptr);
  doorkit::SetHeldFileHandler(nullptr);
  doorControl = DoorControl();
}

int DoorFixture::RunSession(const std::function<void()>& body) {
  try {
    body();
  } catch (const SessionEnded& ended) {
    return ended.errorlevel;
  }
  return -1;
}

doorkit::Screen DoorFixture::CallerScreen() const {
  doorkit::Screen screen;
  doorkit::Emulator emulator(screen);
  emulator.Feed(line->sent());
  return screen;
}

const doorkit::Screen& DoorFixture::LocalScreen() const { return doorkit::Kit().output.local; }

}  // namespace testing_support
