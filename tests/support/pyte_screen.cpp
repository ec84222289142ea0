/*
 * Has a Python script draw the door's bytes, giving the tests a second opinion on the kit's own
 * emulator. PyteScreens writes the script and the input to scratch files, runs the script through
 * a pipe and reads its text back into Screen objects. Any failure on the way gives an empty
 * vector, which PyteScreen turns into nullopt.
 */
#include "support/pyte_screen.h"

#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/pyte_screen_script.h"

namespace testing_support {
namespace {

// A scratch file holding `bytes`; its path, or empty when none can be made.
std::string WriteScratchFile(std::string_view bytes) {
  // mkstemp writes the chosen name over the X's, so this has to be a writable array.
  char path[] = "/tmp/cube_pyte_XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  ::close(fd);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Expects a valid hex digit and does not check; setting bit 0x20 makes letters lower case, so 'B'
// and 'b' both give 11.
int HexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool DecodeHex(const std::string& hex, unsigned char* out, std::size_t count) {
  // The length check keeps the loop inside `hex`: a count of 2 needs exactly four digits.
  if (hex.size() != 2 * count) return false;
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  return true;
}

}  // namespace

std::vector<doorkit::Screen> PyteScreens(std::string_view bytes, const std::vector<std::size_t>& cuts,
                                         PyteOptions options) {
  // The script is built into the library, so an installed copy needs no source tree.
  const std::string scriptPath = WriteScratchFile(kPyteScreenScript);
  const std::string inputPath = WriteScratchFile(bytes);
  // One file may have been made before the other failed, so whichever exists is removed.
  if (scriptPath.empty() || inputPath.empty()) {
    if (!scriptPath.empty()) std::remove(scriptPath.c_str());
    if (!inputPath.empty()) std::remove(inputPath.c_str());
    return {};
  }

  std::string command = "/usr/bin/python3 '" + scriptPath + "'";
  if (options.terminal == PyteTerminal::kXterm) command += " --xterm";
  if (options.avatar) command += " --avatar";
  if (options.columns != doorkit::kScreenColumns) command += " --columns=" + std::to_string(options.columns);
  if (options.rows != doorkit::kScreenRows) command += " --rows=" + std::to_string(options.rows);
  if (options.utf8) command += " --utf8";
  if (options.decLineDrawing) command += " --dec-line-drawing";
  // Cuts 5 and 9 become "--cuts=5,9,", with a comma after the last one too.
  if (!cuts.empty()) {
    command += " --cuts=";
    for (const std::size_t cut : cuts) command += std::to_string(cut) + ",";
  }
  command += " '" + inputPath + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  if (pipe) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // A failed script's partial output is dropped; the parsing below then fails on its first word
    // and returns no screens.
    if (::pclose(pipe) != 0) output.clear();
  }
  std::remove(inputPath.c_str());
  std::remove(scriptPath.c_str());

  std::istringstream in(output);
  std::vector<doorkit::Screen> screens;
  // There is one more screen than there are cuts: two cuts need three screens.
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    doorkit::Screen screen;
    std::string word;
    // Each screen starts with the word "cursor", its row and its column, followed by numbered rows
    // that must come in order from 1.
    if (!(in >> word >> screen.cursorRow >> screen.cursorColumn) || word != "cursor") return {};
    for (int r = 1; r <= doorkit::kScreenRows; ++r) {
      int number = 0;
      std::string chars, attributes;
      if (!(in >> word >> number >> chars >> attributes) || word != "row" || number != r) return {};
      unsigned char c[doorkit::kScreenColumns], a[doorkit::kScreenColumns];
      // Characters and attributes arrive as separate hex strings, two digits a cell, and must fill
      // the kit's full width whatever `options.columns` says.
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
  // Without cuts a successful run holds exactly one screen.
  return screens.back();
}

}  // namespace testing_support
