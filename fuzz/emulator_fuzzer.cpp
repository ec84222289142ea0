// The terminal emulation on any bytes, fed in two parts split where the input says: the
// screen must stay valid, and the split must not change what it shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "doorkit/emu/emulator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  doorkit::Screen whole, split;
  doorkit::Emulator(whole).Feed(bytes);
  doorkit::Emulator splitEmulator(split);
  splitEmulator.Feed(bytes.substr(0, cut));
  splitEmulator.Feed(bytes.substr(cut));
  if (!(whole == split)) std::abort();
  if (whole.cursorRow < 1 || whole.cursorRow > doorkit::kScreenRows || whole.cursorColumn < 1 ||
      whole.cursorColumn > doorkit::kScreenColumns)
    std::abort();
  return 0;
}
