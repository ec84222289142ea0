#include "doorkit/emu/emulator.h"

namespace doorkit {

// Placeholder: prints printable bytes only, until the full emulation lands.
void Emulator::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32) continue;
    screen_->At(screen_->cursorRow, screen_->cursorColumn) = Cell{c, screen_->attribute};
    if (screen_->cursorColumn < kScreenColumns) ++screen_->cursorColumn;
  }
}

}  // namespace doorkit
