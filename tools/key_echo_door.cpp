// key_echo_door: the smallest door on the kit's line, for the line benchmark. A caller on
// standard input and output; every key is echoed; "q" ends with errorlevel 0.
#include <string>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/transports.h"

int main() {
  std::string error;
  doorkit::InstallLine(doorkit::OpenLine(doorkit::ChooseSocketOrStdio(-1, false), error));
  for (;;) {
    const char key = DoorGetKey(true);
    if (key == 'q') DoorExit(0, false);
    doorkit::SendToCaller({&key, 1});
  }
}
