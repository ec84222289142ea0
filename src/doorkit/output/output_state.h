#pragma once
// What the kit's output operations keep: the local screen model (what the program has drawn)
// and the model of what the caller's screen shows now, each with the emulation that feeds it.
#include "doorkit/emu/emulator.h"
#include "doorkit/screen/screen.h"

namespace doorkit {

struct OutputState {
  OutputState() = default;
  OutputState(const OutputState&) = delete;  // the emulators point at the screens
  OutputState& operator=(const OutputState&) = delete;

  Screen local;   // the program's screen, as every output has changed it
  Screen caller;  // what the caller's terminal shows, as the bytes sent have changed it
  Emulator localEmulator{local};
  Emulator callerEmulator{caller};
};

}  // namespace doorkit
