#include "common/shared_file.h"
#include "doorkit/door.h"

namespace common {

void FatalFileError(const char* name) {
  DoorSetColour(12, 0);
  DoorClearScreen();
  DoorPrintf("FILE ERROR:  File Not Found or File cannot be made. (%s)\r\n", name ? name : "");
  DoorPrintf("Press Any Key To Exit...");
  DoorGetKey(true);
  DoorExit(1, false);
}

}  // namespace common
