/*
 * Builds the names and the text of two start-up scripts from the settings; writing them to disk is
 * left to the caller. Both scripts change to the directory of this run and then start the game
 * with the settings as options. They differ in how values are protected: the batch file only keeps
 * its command on one line, while the launcher also quotes each value for the shell.
 */
#include "cfgtool/start_files.h"

#include "config/config_template.h"
#include "doorkit/ascii_text.h"

namespace cfgtool {
namespace {

std::string NodeInName(std::string_view node) {
  std::string name(node);
  for (char& c : name) {
    // Explicit ASCII ranges keep the result independent of the locale. "1/2" gives "1_2", and an
    // empty node leaves just "CCB.BAT" or "ccb.sh".
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letterOrDigit) c = '_';
  }
  return name;
}

// These 14 lines and the four that BatchFileText puts before them, one of them blank, make up the
// 18 lines of the batch file.
constexpr std::string_view kBatchRemarks =
    "REM -C        Configuration Filename\r\n"
    "REM -D        BBS Directory where door information file (DOOR.SYS, etc.) exist\r\n"
    "REM           You may also include the name of the door information file.  For\r\n"
    "REM           example, C:\\BBS or C:BBS\\DOOR.SYS would work.\r\n"
    "REM -N        Node Number\r\n"
    "REM -B        Locked BPS rate\r\n"
    "REM -P COMx   Com Port Number\r\n"
    "\r\n"
    "REM ---- Other Options ----\r\n"
    "REM -IRQ x      IRQ Number (if No FOSSIL)\r\n"
    "REM -ADDRESS x  Serial Port ADDRESS in Hexidecimal (if No FOSSIL)\r\n"
    "REM For more options, type CUBECLMB /? at the DOS Prompt.\r\n"
    "\r\n"
    "REM Run your BBS here!\r\n";

// Lines end in LF alone: a POSIX shell would take a CR as part of the last word, and the
// interpreter's name in the first line would not be found.
constexpr std::string_view kLauncherHead =
    "#!/bin/sh\n"
    "# Starts the Cubeclimber door with the settings written by cbcfg. A BBS may add options of\n"
    "# its own (the drop file's path with -D, -SOCKET, -L ...): they are passed on to the game.\n";

std::string AbsolutePath(std::string_view path, const std::string& currentDirectory) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  // The test for a final slash keeps the root directory from giving "//name".
  return currentDirectory + (currentDirectory.ends_with('/') ? "" : "/") + std::string(path);
}

}  // namespace

std::string BatchFileName(std::string_view node) { return "CCB" + NodeInName(node) + ".BAT"; }
std::string LauncherName(std::string_view node) { return "ccb" + NodeInName(node) + ".sh"; }

std::string ShellWord(std::string_view text) {
  std::string word = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped quote
  // and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

std::string BatchFileText(const EditorSettings& settings, const StartPlace& place) {
  std::string text = "@ECHO OFF\r\n";
  // On Windows a plain CD does not leave the current drive, hence the /D. OnOneLine keeps a line
  // break in a value from starting a second command.
  text += config::OnOneLine((place.windows ? "CD /D " : "CD ") + place.currentDirectory) + "\r\n";
  text += config::OnOneLine("CUBECLMB -C " + doorkit::AsciiUpperCase(settings.configPath.view()) + " -D " +
                            std::string(settings.bbsDir.view()) + " -N " + std::string(settings.node.view()) + " -B " +
                            std::string(settings.lockedBps.view()) + " -P COM" + std::string(settings.comPort.view()));
  text += "\r\n\r\n";
  text += kBatchRemarks;
  return text;
}

std::string LauncherText(const EditorSettings& settings, const StartPlace& place) {
  std::string text(kLauncherHead);
  // If the directory is gone the script stops here, so the game never starts in the wrong place.
  text += "cd " + ShellWord(place.currentDirectory) + " || exit 1\n";
  // With exec the game replaces the shell, so its exit code goes straight to whoever ran the
  // launcher.
  text += "exec " + ShellWord(place.gameProgram);
  const auto option = [&text](std::string_view name, std::string_view value) {
    if (!value.empty()) text += " " + std::string(name) + " " + ShellWord(config::OnOneLine(value));
  };
  option("-C", AbsolutePath(settings.configPath.view(), place.currentDirectory));
  option("-D", settings.bbsDir.view());
  option("-N", settings.node.view());
  option("-B", settings.lockedBps.view());
  // Quoted this way, each of the launcher's own arguments arrives whole even when it contains
  // spaces.
  text += " \"$@\"\n";
  return text;
}

}  // namespace cfgtool
