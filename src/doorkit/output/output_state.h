#pragma once
// What the kit's output operations keep: the local screen model (what the program has drawn)
// and the model of what the caller's screen shows now.
#include "doorkit/screen/screen.h"

namespace doorkit {

struct OutputState {
  Screen local;   // the program's screen, as every output has changed it
  Screen caller;  // what the caller's terminal shows, as the bytes sent have changed it
};

}  // namespace doorkit
