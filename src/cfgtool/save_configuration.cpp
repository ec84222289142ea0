#include "cfgtool/save_configuration.h"

#include <optional>
#include <string>

#include "cfgtool/editor_screens.h"
#include "cfgtool/save_file.h"
#include "cfgtool/start_files.h"
#include "common/file_failure.h"
#include "common/replace_whole.h"
#include "common/show_screen.h"
#include "config/config_template.h"
#include "doorkit/door.h"
#include "doorkit/door_system.h"

namespace cfgtool {
namespace {

constexpr const char* kGameProgram = "cubeclmb";

config::ConfigFileValues ValuesOf(const EditorSettings& s) {
  config::ConfigFileValues values;
  values.gamesPerDay = s.gamesPerDay.view();
  values.ansiBulletin = s.ansiBulletin.view();
  values.asciiBulletin = s.asciiBulletin.view();
  values.maximumDoorTime = s.maxDoorTime.view();
  values.inactivityTimeOut = s.inactivityTimeout.view();
  values.sysopName = s.sysopName.view();
  values.systemName = s.systemName.view();
  values.receiveBuffer = s.receiveBuffer.view();
  values.transmitBuffer = s.transmitBuffer.view();
  values.swappingDir = s.swappingDir.view();
  values.swappingNoEms = s.swappingNoEms;
  values.swappingDisable = s.swappingDisable;
  return values;
}

// Makes or replaces a file with the bytes, whole: written beside it and renamed over it, so that
// a failure (a full disk, a quota) leaves the old file as it was. False, the reason noted
// (common::FileFailureReport), when it cannot be written.
bool WriteWholeFile(std::string_view path, std::string_view bytes) {
  return common::ReplaceFileWhole(path, bytes, common::LineEnds::kAsWritten);
}

void WriteConfigurationFile(EditorSettings& settings) {
  if (settings.receiveBuffer.empty()) settings.receiveBuffer = "256";
  if (settings.transmitBuffer.empty()) settings.transmitBuffer = "1024";
  if (WriteWholeFile(settings.configPath.view(), config::ConfigFileText(ValuesOf(settings)))) return;
  // The name goes out as it stands: a back-quote in it is no colour change. The file is as it was.
  const std::string reason = common::FileFailureReport(settings.configPath.view());
  DoorReportToSysop(reason.c_str());
  const std::string message = "\r\nConfiguration file \"" + std::string(settings.configPath.view()) +
                              "\" cannot be created.\r\n" + reason;
  DoorDisplay(message.data(), static_cast<int>(message.size()), true);
  DoorGetKey(true);
  DoorExit(1, false);
}

[[noreturn]] void StartFileError(const std::string& message) {
  DoorPrintf("%s\r\n", message.c_str());
  DoorGetKey(true);
  DoorExit(0, false);
}

StartPlace PlaceOfThisRun() {
  StartPlace place;
  place.currentDirectory = DoorCurrentDirectory();
  if (place.currentDirectory.empty()) place.currentDirectory = ".";
  place.windows = DoorRunsOnWindows();
  const std::string directory = DoorProgramDirectory();
  const std::string beside = directory + (directory.ends_with('/') ? "" : "/") + kGameProgram;
  place.gameProgram = !directory.empty() && DoorIsExecutable(beside) ? beside : kGameProgram;
  return place;
}

// `launcherName` is empty where no launcher is written.
void ShowNotice(const std::string& batchName, const std::string& launcherName) {
  common::ShowScreen(std::nullopt, NoticeScreen(), std::nullopt);
  DoorSetCursor(5, 6);
  DoorPrintf("`blue on grey`A batch file named `red on grey`%s `blue on grey`has been placed in the current directory!",
             batchName.c_str());
  if (!launcherName.empty()) {
    DoorSetCursor(9, 6);
    DoorPrintf("`blue on grey`A Linux BBS may run `red on grey`%s `blue on grey`instead, with options of its own.",
               launcherName.c_str());
  }
  DoorSetCursor(15, 80);
  DoorGetKey(true);
}

}  // namespace

void SaveConfiguration(EditorSettings& settings) {
  WriteConfigurationFile(settings);
  WriteSaveFile(settings);  // a save file that cannot be written is no reason to stop
  DoorClearScreen();

  const StartPlace place = PlaceOfThisRun();
  const std::string batchName = BatchFileName(settings.node.view());
  if (!WriteWholeFile(batchName, BatchFileText(settings, place)))
    StartFileError("File Error, Cannot created sample batch file.");
  // Windows has no POSIX shell: the batch file is its launcher.
  const std::string launcherName = place.windows ? "" : LauncherName(settings.node.view());
  if (!place.windows && (!WriteWholeFile(launcherName, LauncherText(settings, place)) || !DoorMakeExecutable(launcherName)))
    StartFileError("File Error, Cannot create the launcher " + launcherName + ".");

  ShowNotice(batchName, launcherName);
}

}  // namespace cfgtool
