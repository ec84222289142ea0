// Placeholder line operations: they keep the build linking until the real ones land.
#include <cstdlib>

#include "doorkit/kit_internal.h"
#include "doorkit/line/transports.h"

namespace doorkit {
namespace {
// Null until SetExitHandler is called; DoorExit then goes straight to std::exit.
ExitHandler exitHandler = nullptr;
}

void SetExitHandler(ExitHandler handler) { exitHandler = handler; }

void SendToCaller(std::string_view bytes) {
  // With no line open the bytes are dropped, and a failed write is not reported here: a lost
  // caller shows at the next read in DoorGetKey.
  if (Kit().line) Kit().line->Write(bytes);
}

void LocalScreenChanged() {}

}  // namespace doorkit

void DoorExit(int errorlevel, bool) {
  // The handler runs before the process ends and gets the same errorlevel; if it returns,
  // std::exit still follows.
  if (doorkit::exitHandler) doorkit::exitHandler(errorlevel);
  std::exit(errorlevel);
}

void DoorKernel() {}
void DoorSleep(int32_t milliseconds) { doorkit::KitClock().Sleep(milliseconds); }

char DoorGetKey(bool wait) {
  auto& kit = doorkit::Kit();
  for (;;) {
    if (kit.line) {
      unsigned char c = 0;
      bool lost = false;
      if (kit.line->Read({&c, 1}, lost) == 1) {
        doorControl.lastInputLocal = false;
        return static_cast<char>(c);
      }
      // Looked at only after the byte, so a key that was read is returned before a lost line ends
      // the program with errorlevel 1.
      if (lost) DoorExit(1, false);
    }
    if (!wait) return 0;
    int fd = kit.line ? kit.line->PollDescriptor() : -1;
    kit.clock->WaitReadable({&fd, 1}, 100);
  }
}

char DoorGetAnswer(const char* allowedKeys) {
  for (;;) {
    const char key = DoorGetKey(true);
    for (const char* k = allowedKeys; *k; ++k) {
      const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
      // Case is ignored for ASCII letters, and the spelling in allowedKeys is returned: with "YN",
      // a typed 'y' gives 'Y'.
      if (upper(*k) == upper(key)) return *k;
    }
  }
}

void DoorClearKeyBuffer() {}

namespace doorkit {
TransportChoice ChooseSocketOrStdio(int, bool telnet) { return TransportChoice{TransportKind::kStdio, -1, telnet, {}, 0}; }
std::unique_ptr<Line> OpenLine(const TransportChoice&) { return nullptr; }
std::unique_ptr<Console> OpenLocalConsole() { return nullptr; }
std::optional<CursorPosition> QueryCursorPosition(int) { return std::nullopt; }
}  // namespace doorkit
