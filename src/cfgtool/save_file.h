#pragma once
// CBCFG.SAV: the settings that the configuration file does not hold, kept between runs of the
// configuration module. 114 bytes, no header: six text slots of fixed width in a fixed order,
// each its setting's whole buffer (the text, a zero byte, then bytes that mean nothing).
#include <cstddef>
#include <string>
#include <string_view>

#include "cfgtool/editor_settings.h"

namespace cfgtool {

inline constexpr std::string_view kSaveFileName = "CBCFG.SAV";
inline constexpr std::size_t kSaveFileSize = 114;

// The file's bytes for the settings.
std::string SaveFileBytes(EditorSettings& settings);
// Takes each slot that `bytes` holds whole into its setting: the text up to the slot's first
// zero byte, or the whole slot cut to the setting's capacity when it has none.
void ReadSaveFileBytes(std::string_view bytes, EditorSettings& settings);

// Reads CBCFG.SAV in the working directory over the settings; a missing file changes nothing.
void LoadSaveFile(EditorSettings& settings);
// Writes CBCFG.SAV; false when it cannot be written.
bool WriteSaveFile(EditorSettings& settings);

}  // namespace cfgtool
