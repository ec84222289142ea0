#pragma once
// The configuration file as CBCFG writes it: a fixed template with the settings' texts put in.
#include <string>
#include <string_view>

namespace config {

// The settings' texts as CBCFG holds them when it saves. An empty text leaves its keyword
// followed by one space; an empty swappingDir writes the line commented out.
struct ConfigFileValues {
  std::string_view gamesPerDay;
  std::string_view ansiBulletin;
  std::string_view asciiBulletin;
  std::string_view maximumDoorTime;
  std::string_view inactivityTimeOut;
  std::string_view sysopName;
  std::string_view systemName;
  std::string_view receiveBuffer;
  std::string_view transmitBuffer;
  std::string_view swappingDir;
  bool swappingNoEms = false;
  bool swappingDisable = false;
};

// A text for one line of a file: each control character, which could end the line or start
// another, becomes a space.
std::string OnOneLine(std::string_view text);

// The whole file: every line but the last ends with CR LF. A control character in a setting's
// text is written as a space, so that no text can end its line or add one.
std::string ConfigFileText(const ConfigFileValues& values);

}  // namespace config
