// Placeholder session operations: they keep the build linking until the real ones land.
#include "doorkit/kit_internal.h"

void DoorParseCommandLine(int, char**) {}
void DoorInit() {}
void DoorAutodetect(uint32_t) {
  if (doorControl.localMode) doorControl.userAnsi = true;
}
void DoorReadConfig() {}
void DoorEditString(char*, const char*, int, int, int, int, char, int) {}

namespace doorkit {
void ServeSession() {}
std::int32_t MsUntilSessionEvent() { return -1; }
void NoteKeyPressed(bool) {}
bool HandleSysopKey(DoorKey) { return false; }
void DrawStatusLine(Screen&) {}
void LogEvent(std::string_view) {}
}  // namespace doorkit
