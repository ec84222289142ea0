#pragma once
// The configuration module's settings, every one held as text of a fixed capacity, and the
// keyword hook that fills them from the configuration file.
#include <cstddef>
#include <span>
#include <string_view>

#include "doorkit/fixed_text.h"

namespace cfgtool {

struct EditorSettings {
  FixedText<79> configPath;  // the command-line argument
  FixedText<61> bbsDir;
  FixedText<61> sysopName;
  FixedText<61> systemName;
  FixedText<9> gamesPerDay;
  FixedText<10> lockedBps;
  FixedText<10> comPort;
  FixedText<57> ansiBulletin;
  FixedText<59> asciiBulletin;
  FixedText<9> node;
  FixedText<9> maxDoorTime;
  FixedText<9> inactivityTimeout;
  FixedText<9> receiveBuffer;
  FixedText<9> transmitBuffer;
  FixedText<61> swappingDir;
  bool swappingNoEms = false;
  bool swappingDisable = false;
};

extern EditorSettings editorSettings;

// A setting's whole buffer: its characters, the terminating zero and the bytes after it.
template <std::size_t Capacity>
std::span<char> BufferOf(FixedText<Capacity>& text) {
  return {text.data(), Capacity + 1};
}

// The configKeywordHook of the configuration module: copies the value of each keyword it keeps
// into `editorSettings` (a value longer than its setting keeps the setting's capacity) and
// ignores every other keyword. An active CustomFileLine ends the program with exit code 1:
// the module cannot keep a custom drop-file layout.
void ReadEditorKeyword(const char* keyword, const char* value);

// Fills the settings that are still empty with their defaults: games per day 2, BBS directory
// C:\BBS, node 1, maximum door time 60, inactivity timeout 180.
void ApplyDefaults(EditorSettings& settings);

}  // namespace cfgtool
