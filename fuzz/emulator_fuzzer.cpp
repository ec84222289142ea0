// The terminal emulation on any bytes, fed in two parts split where the input says, and in
// pieces that each end at an erase of the whole screen (as the caller's line feeds it): the
// screen must stay valid, and neither way of feeding may change what it shows.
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
  doorkit::Screen pieces;
  doorkit::Emulator piecesEmulator(pieces);
  for (std::string_view rest = bytes; !rest.empty();) {
    const std::size_t taken = piecesEmulator.FeedThroughScreenErase(rest);
    if (taken == 0 || (taken < rest.size() && !piecesEmulator.ScreenErased())) std::abort();
    rest.remove_prefix(taken);
  }
  if (!(whole == pieces)) std::abort();
  if (whole.cursorRow < 1 || whole.cursorRow > doorkit::kScreenRows || whole.cursorColumn < 1 ||
      whole.cursorColumn > doorkit::kScreenColumns)
    std::abort();
  return 0;
}
