#include "support/pyte_screen.h"

#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

std::string ScriptPath() { return std::string(CUBE_SOURCE_DIR) + "/tests/support/pyte_screen.py"; }

int HexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool DecodeHex(const std::string& hex, unsigned char* out, std::size_t count) {
  if (hex.size() != 2 * count) return false;
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  return true;
}

}  // namespace

std::vector<doorkit::Screen> PyteScreens(std::string_view bytes, const std::vector<std::size_t>& cuts,
                                         PyteOptions options) {
  char inputPath[] = "/tmp/cube_pyte_XXXXXX";
  const int fd = ::mkstemp(inputPath);
  if (fd < 0) return {};
  ::close(fd);
  std::ofstream(inputPath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  std::string command = "/usr/bin/python3 '" + ScriptPath() + "'";
  if (options.terminal == PyteTerminal::kXterm) command += " --xterm";
  if (options.avatar) command += " --avatar";
  if (options.columns != doorkit::kScreenColumns) command += " --columns=" + std::to_string(options.columns);
  if (options.rows != doorkit::kScreenRows) command += " --rows=" + std::to_string(options.rows);
  if (options.utf8) command += " --utf8";
  if (!cuts.empty()) {
    command += " --cuts=";
    for (const std::size_t cut : cuts) command += std::to_string(cut) + ",";
  }
  command += std::string(" '") + inputPath + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  if (pipe) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    if (::pclose(pipe) != 0) output.clear();
  }
  std::remove(inputPath);

  std::istringstream in(output);
  std::vector<doorkit::Screen> screens;
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    doorkit::Screen screen;
    std::string word;
    if (!(in >> word >> screen.cursorRow >> screen.cursorColumn) || word != "cursor") return {};
    for (int r = 1; r <= doorkit::kScreenRows; ++r) {
      int number = 0;
      std::string chars, attributes;
      if (!(in >> word >> number >> chars >> attributes) || word != "row" || number != r) return {};
      unsigned char c[doorkit::kScreenColumns], a[doorkit::kScreenColumns];
      if (!DecodeHex(chars, c, doorkit::kScreenColumns) || !DecodeHex(attributes, a, doorkit::kScreenColumns)) return {};
      for (int col = 1; col <= doorkit::kScreenColumns; ++col) screen.At(r, col) = doorkit::Cell{c[col - 1], a[col - 1]};
    }
    screens.push_back(screen);
  }
  return screens;
}

std::optional<doorkit::Screen> PyteScreen(std::string_view bytes, PyteOptions options) {
  std::vector<doorkit::Screen> screens = PyteScreens(bytes, {}, options);
  if (screens.empty()) return std::nullopt;
  return screens.back();
}

}  // namespace testing_support
