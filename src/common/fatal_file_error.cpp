#include "common/file_failure.h"
#include "common/shared_file.h"
#include "doorkit/door.h"

namespace common {

void FatalFileError(const char* name) {
  // The caller sees the game's own text; the sysop gets what failed and why.
  DoorReportToSysop(FileFailureReport(name ? name : "").c_str());

  DoorSetColour(12, 0);
  DoorClearScreen();
  DoorPrintf("FILE ERROR:  File Not Found or File cannot be made. (%s)\r\n", name ? name : "");
  DoorPrintf("Press Any Key To Exit...");
  DoorGetKey(true);
  DoorExit(1, false);
}

}  // namespace common
