// hello: the smallest door. It greets the caller by name and returns to the BBS at a key.
#include <doorkit/door.h>

int main(int argc, char** argv) {
  doorControl.programName = "Hello";
  DoorParseCommandLine(argc, argv);  // the BBS's launch line: -D drop file, -N node, ...
  DoorInit();                        // reads the drop file, opens the caller's line
  DoorPrintf("`bright yellow`Hello, ");
  // The caller's name as text: a back-quote in it is no colour change.
  DoorDisplay(doorControl.callerName.c_str(), static_cast<int>(doorControl.callerName.size()), true);
  DoorPrintf("`grey`! Press any key to return to the BBS.\r\n");
  DoorGetKey(true);
  DoorExit(0, false);  // errorlevel 0, the caller stays online
}
