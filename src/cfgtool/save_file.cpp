/*
 * Keeps six settings between runs by copying their whole buffers to and from a file without field
 * names or lengths, so that position alone tells which setting a byte belongs to.
 */
#include "cfgtool/save_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/replace_whole.h"
#include "common/shared_file.h"

namespace cfgtool {
namespace {

constexpr std::size_t kSlots = 6;

// The slots in their order in the file; each is as wide as its setting's buffer.
std::array<std::span<char>, kSlots> Slots(EditorSettings& s) {
  // The order and the capacities are the file format: 62 + 10 + 11 + 11 + 10 + 10 = 114 bytes.
  // Changing either shifts the later slots and misreads existing files.
  return {BufferOf(s.bbsDir),      BufferOf(s.node),        BufferOf(s.lockedBps),
          BufferOf(s.comPort),     BufferOf(s.maxDoorTime), BufferOf(s.inactivityTimeout)};
}

}  // namespace

std::string SaveFileBytes(EditorSettings& settings) {
  std::string bytes;
  for (const std::span<char> slot : Slots(settings)) bytes.append(slot.data(), slot.size());
  return bytes;
}

void ReadSaveFileBytes(std::string_view bytes, EditorSettings& settings) {
  for (const std::span<char> slot : Slots(settings)) {
    // A short file fills the slots it holds whole: 72 bytes set the directory and the node and
    // leave the other four settings alone.
    if (bytes.size() < slot.size()) return;
    std::string_view text = bytes.substr(0, slot.size());
    text = text.substr(0, std::min(text.find('\0'), slot.size() - 1));
    // Clearing first removes the tail of a longer old text and supplies the terminating zero.
    std::fill(slot.begin(), slot.end(), '\0');
    std::copy(text.begin(), text.end(), slot.begin());
    bytes.remove_prefix(slot.size());
  }
}

void LoadSaveFile(EditorSettings& settings) {
  const common::OpenResult opened = common::OpenWithRetry(kSaveFileName, "rb");
  if (!opened) return;
  std::string bytes(kSaveFileSize, '\0');
  // Cut to what was read; otherwise the zeros left over would pass for empty slots and blank their
  // settings.
  bytes.resize(opened.file->Read(bytes.data(), bytes.size()));
  ReadSaveFileBytes(bytes, settings);
}

bool WriteSaveFile(EditorSettings& settings) {
  return common::ReplaceFileWhole(kSaveFileName, SaveFileBytes(settings), common::LineEnds::kAsWritten);
}

}  // namespace cfgtool
