#pragma once
// The kit's own keywords of the configuration file and the settings they make.
#include <optional>
#include <string>

#include "doorkit/config/config_syntax.h"
#include "doorkit/dropfile/drop_file.h"

namespace doorkit::config {

// The caller is warned this long before the inactivity limit ends the call.
inline constexpr int kInactivityWarningSeconds = 10;

struct KitSettings {
  std::optional<int> node;
  std::string bbsDir;  // where the drop file is
  std::string doorDir;
  std::string logFileName{"DOOR.LOG"};
  bool disableLogging = false;
  std::optional<long> maximumDoorMinutes;
  std::optional<int> inactivitySeconds;
  std::optional<std::string> sysopName;
  std::optional<std::string> systemName;
  std::optional<long> lockedBps;
  std::optional<int> serialPort;  // 1 for COM1
  bool localMode = false;
  dropfile::CustomLayout customDropFile;
  int chatUserColour = 0x0E;   // yellow on black
  int chatSysopColour = 0x0F;  // bright white on black
  std::string personality;
};

// Applies one keyword line to the settings when the keyword is one of the kit's; the other
// keywords of the kit's table are accepted and have no effect here. True for a kit keyword.
// A value that is read other than it is written (no number, negative, out of range, a value
// for a keyword that takes none) is read as always, and `warning` says how.
bool ApplyKitKeyword(KitSettings& settings, const KeywordLine& line, std::string* warning = nullptr);

// A colour given as a PC attribute number or in the kit's colour words ("bright white on blue").
std::optional<int> ColourOfText(std::string_view text);

}  // namespace doorkit::config
