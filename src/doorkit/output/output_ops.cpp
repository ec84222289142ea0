// Placeholder output operations: they keep the build linking until the real ones land.
#include <cstdarg>
#include <cstdio>

#include "doorkit/kit_internal.h"

void DoorPrintf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  doorkit::SendToCaller(text);
}
void DoorDisplay(const char* bytes, int length, bool) { doorkit::SendToCaller({bytes, static_cast<size_t>(length)}); }
void DoorDisplayEmulated(const char* text, int length, bool send) {
  if (send) doorkit::SendToCaller({text, static_cast<size_t>(length)});
}
bool DoorSendFile(const char*) { return false; }
void DoorPutChar(char character) { doorkit::SendToCaller({&character, 1}); }
void DoorRepeat(char character, int count) {
  for (int i = 0; i < count; ++i) DoorPutChar(character);
}
void DoorClearScreen() {}
void DoorClearLine() {}
void DoorSetCursor(int, int) {}
void DoorSetColour(int, int) {}
void DoorSetAttrib(int) {}
void DoorSaveScreen(unsigned char*) {}
void DoorRestoreScreen(const unsigned char*) {}
void DoorGetText(int, int, int, int, unsigned char*) {}
void DoorPutText(int, int, int, int, const unsigned char*) {}
void DoorScroll(int, int, int, int, int, int) {}
