#include <string>

#include "common/file_failure.h"
#include "common/shared_file.h"
#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/posix/text_file.h"

namespace common {

void FatalFileError(const char* name) {
  // The caller sees the game's own text; the sysop gets what failed and why.
  const std::string report = FileFailureReport(name ? name : "");
  doorkit::WriteStandardError(report + "\n");
  doorkit::LogEvent(report);

  DoorSetColour(12, 0);
  DoorClearScreen();
  DoorPrintf("FILE ERROR:  File Not Found or File cannot be made. (%s)\r\n", name ? name : "");
  DoorPrintf("Press Any Key To Exit...");
  DoorGetKey(true);
  DoorExit(1, false);
}

}  // namespace common
