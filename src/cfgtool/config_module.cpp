#include "cfgtool/config_module.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "cfgtool/editor_screens.h"
#include "cfgtool/editor_settings.h"
#include "cfgtool/menu.h"
#include "cfgtool/save_configuration.h"
#include "cfgtool/save_file.h"
#include "common/colours.h"
#include "common/file_failure.h"
#include "common/shared_file.h"
#include "common/show_screen.h"
#include "doorkit/ascii_text.h"
#include "doorkit/door.h"
#include "doorkit/door_system.h"
#include "doorkit/files.h"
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

// The folder a path lies in, absolute, for the sysop's messages.
std::string FolderOf(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  const std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
  const bool absolute = path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
  if (absolute) return folder.empty() ? std::string(path.substr(0, 1)) : folder;
  const std::string here = DoorCurrentDirectory();
  return folder.empty() ? here : here + "/" + folder;
}

[[noreturn]] void EndAtStart(const std::string& message) {
  std::fprintf(stderr, "cbcfg: %s\n", message.c_str());
  DoorExit(1, false);
}

// Before the sysop edits anything: a configuration file that exists but cannot be read ends the
// run with the reason (it is never emptied), as does a folder where the file could not be saved.
// A missing file is made, holding one line end; when it cannot be made, the kit's reader
// reports it.
void CheckConfigFile(std::string_view path) {
  const common::OpenResult opened = common::OpenWithRetry(path, "rb");
  if (!opened && opened.error != common::OpenError::kNotFound)
    EndAtStart(common::FileFailureReport(path) + " (it is left as it is)");
  if (opened) {
    opened.file->Close();
    if (const std::string why = DoorWhyCannotMakeFileBeside(path); !why.empty())
      EndAtStart("no file can be written in the folder " + FolderOf(path) + ", where " + std::string(path) +
                 " would be saved: " + why);
    return;
  }
  const common::OpenResult made = common::MakeSharedFile(path, "\r\n");
  if (!made || !made.file->Close()) {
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
  CheckConfigFile(configPath);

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
