#pragma once
// The kit's terminal emulation: ANSI (the ANSI.SYS repertoire BBS screens use) and AVATAR/0+,
// fed byte by byte into a Screen. Unknown or malformed sequences are skipped; no input can
// leave the screen invalid.
#include <string_view>

#include "doorkit/screen/screen.h"

namespace doorkit {

class Emulator {
 public:
  explicit Emulator(Screen& screen) : screen_(&screen) {}
  void Feed(std::string_view bytes);
  Screen& screen() { return *screen_; }

 private:
  Screen* screen_;
  // Parser state lives here (filled in by the emulator's implementation).
};

}  // namespace doorkit
