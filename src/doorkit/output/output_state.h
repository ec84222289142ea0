#pragma once
// What the kit's output operations keep: the program's screen (what it has drawn) and the model
// of what the caller's screen shows now, each with the emulation that feeds it.
#include "doorkit/emu/emulator.h"
#include "doorkit/screen/screen.h"

namespace doorkit {

// Keeps the bytes that are no screen contents in their place in the caller's stream: what the
// program drew before them goes out first.
class CallerFrames final : public StreamObserver {
 public:
  void BeforeScroll() override;
  void Bell() override;
};

struct OutputState {
  OutputState() { localEmulator.set_observer(&frames); }
  OutputState(const OutputState&) = delete;  // the emulators point at the screens
  OutputState& operator=(const OutputState&) = delete;

  Screen local;   // the program's screen, as every output has changed it
  Screen caller;  // what the caller's terminal shows, as the bytes sent have changed it
  Emulator localEmulator{local};
  Emulator callerEmulator{caller};
  CallerFrames frames;

  bool callerKnown = false;      // false: the caller's screen may show anything (the BBS's last one)
  bool callerUncertain = false;  // bytes the kit did not make went out: cursor and colour unsure
  bool programChanged = false;   // the program's screen changed since the last frame
  bool localOnly = false;        // what the local emulation is fed now is not for the caller
  int cellsSinceFrame = 0;       // characters the program wrote since the last frame
};

}  // namespace doorkit
