/*
 * Puts a fake clock and line into the kit for each test and reads back what the caller saw. SetUp
 * installs an exit handler that throws SessionEnded, RunSession catches it and returns its
 * errorlevel, and RunDoor goes through RunSession. The screen queries replay the bytes recorded by
 * the FakeLine through a fresh emulator, so they can be asked repeatedly without changing each
 * other's result.
 */
#include "support/door_fixture.h"

#include <memory>

#include "doorkit/emu/emulator.h"
#include "doorkit/kit_internal.h"

namespace testing_support {

void DoorFixture::SetUp() {
  doorControl = DoorControl();
  auto ownedClock = std::make_unique<FakeClock>();
  // The plain pointer is taken before the move hands ownership to the kit. The clock comes first
  // because the FakeLine is built on it.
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

int DoorFixture::RunDoor(const std::function<void(int argc, char** argv)>& door, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "door");
  std::vector<char*> argv;
  // Pointers are taken only after "door" is inserted, since the insertion moves the strings. The
  // closing null is not counted in argc.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return RunSession([&] { door(static_cast<int>(arguments.size()), argv.data()); });
}

doorkit::Screen DoorFixture::CallerScreen() const {
  doorkit::Screen screen;
  doorkit::Emulator emulator(screen);
  emulator.Feed(line->sent());
  return screen;
}

int DoorFixture::TimesCallerWasShown(std::string_view text) const {
  std::string printable;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20) printable.push_back(c);
  doorkit::Screen screen;
  doorkit::Emulator emulator(screen);
  // sent() flushes the kit's output, which can add a write end, so it must come before the loop
  // over writeEnds().
  const std::string& sent = line->sent();
  // The rows read on into each other, as text that wraps does.
  const auto inView = [&] {
    std::string rows;
    for (int row = 1; row <= doorkit::kScreenRows; ++row) rows += screen.RowText(row);
    return rows.find(printable) != std::string::npos;
  };
  int times = 0;
  bool shown = false;
  std::size_t from = 0;
  for (const std::size_t end : line->writeEnds()) {
    emulator.Feed(std::string_view(sent).substr(from, end - from));
    from = end;
    const bool now = inView();
    // Counts only the change from hidden to shown: shown, shown, gone, shown makes 2.
    if (now && !shown) ++times;
    shown = now;
  }
  return times;
}

FakeConsole& DoorFixture::AttachConsole(bool utf8) {
  auto owned = std::make_unique<FakeConsole>(*clock, utf8);
  FakeConsole& console = *owned;
  doorkit::InstallConsole(std::move(owned));
  return console;
}

const doorkit::Screen& DoorFixture::LocalScreen() const { return doorkit::Kit().output.local; }

}  // namespace testing_support
