#include "game/door_session.h"

#include "doorkit/door.h"

namespace game {

void RunDoorSession(int argc, char** argv) {
  doorControl.programName = "Cubeclimber";
  DoorParseCommandLine(argc, argv);
  DoorInit();
  DoorPrintf("Cubeclimber v1.00\r\n");
  DoorExit(0, false);
}

}  // namespace game
