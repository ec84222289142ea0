// Emulation and difference renderer together: two screens made by the input's two halves,
// then the redraw from one to the other must, emulated, give the second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "doorkit/emu/emulator.h"
#include "doorkit/render/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view first = bytes.substr(0, size / 2), second = bytes.substr(size / 2);
  doorkit::Screen shown, wanted;
  doorkit::Emulator(shown).Feed(first);
  doorkit::Emulator(wanted).Feed(second);
  for (auto repertoire : {doorkit::Repertoire::kAnsi, doorkit::Repertoire::kAvatar}) {
    doorkit::Screen target = wanted;
    if (repertoire == doorkit::Repertoire::kAvatar) target.lineWrap = shown.lineWrap;  // no AVATAR code for it
    doorkit::Screen result = shown;
    doorkit::Emulator(result).Feed(doorkit::RenderDiff(shown, target, repertoire));
    result.At(doorkit::kScreenRows, doorkit::kScreenColumns) = target.At(doorkit::kScreenRows, doorkit::kScreenColumns);
    // Control characters (an AVATAR area fill may leave them in cells) are drawn as spaces;
    // where both screens hold one, the cell is alike and stays.
    for (doorkit::Screen* screen : {&target, &result})
      for (doorkit::Cell& cell : screen->cells)
        if (cell.character < 0x20 || cell.character == 0x7F) cell.character = ' ';
    if (!(result == target)) std::abort();
  }
  return 0;
}
