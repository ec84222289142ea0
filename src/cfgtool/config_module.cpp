#include "cfgtool/config_module.h"

#include <cstdio>
#include <string_view>

#include "cfgtool/editor_screens.h"
#include "cfgtool/editor_settings.h"
#include "cfgtool/menu.h"
#include "cfgtool/save_configuration.h"
#include "cfgtool/save_file.h"
#include "common/colours.h"
#include "common/shared_file.h"
#include "common/show_screen.h"
#include "doorkit/ascii_text.h"
#include "doorkit/door.h"
#include "doorkit/door_system.h"
#include "hooks/hooks.h"

namespace cfgtool {
namespace {

void PrintUsage() {
  std::fputs("\nCBCFG.EXE requires a configuration file to be specified.  Example:\n\n", stdout);
  std::fputs("\"CBCFG CUBECLMB.CFG\"    will load CUBECLMB.CFG.\n", stdout);
}

// An option where the file's name belongs: a sysop asking for help ("-?", "--help", the DOS
// "/?") gets the usage rather than a new configuration file of that name, which "/?" would
// even put in the root directory. A file whose name starts with "-" is given as "./-name".
bool IsOption(std::string_view argument) {
  using doorkit::EqualsIgnoringCase;
  return argument.starts_with('-') || EqualsIgnoringCase(argument, "/?") || EqualsIgnoringCase(argument, "/H") ||
         EqualsIgnoringCase(argument, "/HELP");
}

// A configuration file that cannot be read is made, holding one line end; when it cannot be
// made either, the kit's reader reports it.
void MakeConfigFileIfMissing(std::string_view path) {
  if (common::OpenWithRetry(path, "rb")) return;
  const common::OpenResult made = common::OpenWithRetry(path, "wt");
  if (!made || !made.file->Write("\n") || !made.file->Close()) {
    std::fputs("File Error", stdout);
    std::fflush(stdout);
  }
}

void PrepareDoorControl(const char* configPath) {
  doorControl.programName = "Cubeclimber Configuration Module";
  doorControl.forceLocal = true;
  // The sysop's shell gets a cleared screen and gives the menu back as it was; the chat key
  // does nothing, as there is no caller to chat with.
  doorControl.beforeShellHook = hooks::ShellSaveHook;
  doorControl.afterShellHook = hooks::ShellRestoreHook;
  doorControl.chatKey = 0;
  doorControl.configReader = DoorReadConfig;
  doorControl.configFileName = configPath;
  doorControl.configKeywordHook = ReadEditorKeyword;
}

void ShowTitle() {
  common::ShowScreen(std::nullopt, TitleScreen(), std::nullopt);
  DoorSetColour(common::kRed, common::kGrey);
  DoorSetCursor(21, 80);
  DoorGetKey(true);
}

}  // namespace

int RunConfigModule(int argc, char** argv) {
  if (argc < 2 || IsOption(argv[1])) {
    PrintUsage();
    return 1;
  }
  const std::string_view configPath = argv[1];
  if (configPath.size() > editorSettings.configPath.capacity()) {
    std::fprintf(stderr, "cbcfg: the configuration file's name is longer than %zu characters.\n",
                 editorSettings.configPath.capacity());
    return 1;
  }
  if (!DoorHasTerminal()) {
    std::fputs("cbcfg: needs a terminal on standard input and output; it draws a full-screen menu.\n", stderr);
    return 1;
  }
  RunEditor(argv[1]);
}

void RunEditor(const char* configPath) {
  PrepareDoorControl(configPath);
  editorSettings.configPath = configPath;
  MakeConfigFileIfMissing(configPath);

  doorControl.disableFlags = kDoorDisableNamePrompt;
  DoorInit();
  doorControl.disableFlags = kDoorDisableTimeLimit;
  doorControl.inactivitySeconds = 0;
  doorControl.statusLineOn = false;
  DoorClearScreen();

  ApplyDefaults(editorSettings);
  LoadSaveFile(editorSettings);

  ShowTitle();
  ShowMenu(editorSettings);
  RunOptionLoop(editorSettings);
  SaveConfiguration(editorSettings);
  DoorExit(0, false);
}

}  // namespace cfgtool
