/*
 * Builds the text of the configuration file from a set of values and compares it line by line with
 * the expected layout. One test fills in the ordinary settings and leaves the swapping ones unset;
 * the other does the reverse. Together they show which lines carry a value, which stay commented
 * out, and that the number of lines does not change.
 */
#include "config/config_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace config {
namespace {

// The file's lines, split at CR LF; the last line has none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The next search starts two characters on, behind the CR LF, so an empty line gives an empty
  // string and is still counted.
  for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  // Text that ends in CR LF would add an empty last entry here, so the expected count also shows
  // that nothing follows the last separator.
  lines.push_back(text.substr(start));
  return lines;
}

// 79 characters in all, the semi-colon included.
const std::string kSeparator = ";" + std::string(78, '-');

// The values differ from one another, so one written to another setting's line would show. The
// swapping fields keep their defaults, which is why their lines are expected with a leading
// semi-colon.
ConfigFileValues Filled() {
  ConfigFileValues values;
  values.gamesPerDay = "5";
  values.ansiBulletin = "C:\\BBS\\CUBE.ANS";
  values.asciiBulletin = "C:\\BBS\\CUBE.ASC";
  values.maximumDoorTime = "60";
  values.inactivityTimeOut = "180";
  values.sysopName = "Ada Sysop";
  values.systemName = "The Cube BBS";
  values.receiveBuffer = "256";
  values.transmitBuffer = "1024";
  return values;
}

TEST(ConfigFileText, PutsEachSettingOnItsLine) {
  const std::vector<std::string> lines = Lines(ConfigFileText(Filled()));
  // Stops the test if the count is wrong, since the lines are then indexed directly.
  ASSERT_EQ(lines.size(), 149u);
  const std::pair<int, std::string> expected[] = {
      {1, kSeparator},
      {3, ";                              Cubeclimber"},
      {8, "; For more options, type CUBECLMB /? at the DOS Prompt."},
      {10, kSeparator},
      {14, "GamesPerDay 5"},
      {21, "ANSIBulletin C:\\BBS\\CUBE.ANS"},
      {22, "ASCIIBulletin C:\\BBS\\CUBE.ASC"},
      {28, "MaximumDoorTime 60"},
      {36, "InactivityTimeOut 180"},
      {42, "SysopName Ada Sysop"},
      {48, "SystemName The Cube BBS"},
      {52, "; Serial I/O buffer sizes. \"ReceiveBuffer\" specifies the number of bytes in"},
      {59, "ReceiveBuffer 256"},
      {60, "TransmitBuffer 1024"},
      {67, "; Multiple directory paths can be seperated using a semi-colon."},
      {71, ";"},
      {72, ";SwappingDir C:\\"},
      {73, ";SwappingNoEMS"},
      {74, ";SwappingDisable"},
      {76, kSeparator},
      {99, ";                    Ignore - Causes the next line in the door information"},
      {132, ";                SystemName - Name of the BBS"},
      {135, ";CustomFileName    EXAMPLE.DEF                ; Same format as DORINFO?.DEF"},
      {147, ";CustomFileLine    MinutesLeft"},
      {148, ";"},
      {149, kSeparator},
  };
  // The table counts lines from 1 and the vector from 0.
  for (const auto& [number, text] : expected) EXPECT_EQ(lines[static_cast<std::size_t>(number - 1)], text) << "line " << number;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST(ConfigFileText, WritesEmptySettingsAndActiveSwitches) {
  ConfigFileValues values;
  values.swappingDir = "D:\\SWAP";
  values.swappingNoEms = true;
  values.swappingDisable = true;
  const std::vector<std::string> lines = Lines(ConfigFileText(values));
  ASSERT_EQ(lines.size(), 149u);
  EXPECT_EQ(lines[13], "GamesPerDay ");
  EXPECT_EQ(lines[41], "SysopName ");
  EXPECT_EQ(lines[71], "SwappingDir D:\\SWAP");
  EXPECT_EQ(lines[72], "SwappingNoEMS");
  EXPECT_EQ(lines[73], "SwappingDisable");
}

}  // namespace
}  // namespace config
