#pragma once
// The files that start the game with the module's settings: the sample batch file CCB<node>.BAT
// for BBSes that run doors through DOS batch files, and the launcher ccb<node>.sh, the same
// start-up for a POSIX shell.
#include <string>
#include <string_view>

#include "cfgtool/editor_settings.h"

namespace cfgtool {

// Where the files are written and what they start.
struct StartPlace {
  std::string currentDirectory;  // absolute
  std::string gameProgram;       // the game's path, or its bare name to be found on PATH
  bool windows = false;          // cmd.exe runs the batch file (its CD changes the drive too)
};

// "CCB" + node + ".BAT" and "ccb" + node + ".sh". A node character that could lead the name
// out of the working directory or hide in a listing (anything but a letter or a digit) is
// written as "_".
std::string BatchFileName(std::string_view node);
std::string LauncherName(std::string_view node);

// The batch file: 18 lines ending in CR LF; the command line names the configuration file in
// upper case and the other settings as they are, unquoted.
std::string BatchFileText(const EditorSettings& settings, const StartPlace& place);

// The launcher: changes to the current directory and runs the game with -C (the configuration
// file's absolute path), -D, -N and -B, each value quoted so that nothing in it is read by the
// shell and with control characters as spaces (as in the batch file), an option left out when
// its value is empty, then the launcher's own arguments.
std::string LauncherText(const EditorSettings& settings, const StartPlace& place);

// A text as one word of a POSIX shell, taken literally.
std::string ShellWord(std::string_view text);

}  // namespace cfgtool
