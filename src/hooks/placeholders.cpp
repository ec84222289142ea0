// Placeholder hooks: they keep the build linking until the real ones land.
#include "doorkit/door.h"
#include "hooks/hooks.h"

namespace hooks {

void SplitChatHook() {}
void ShellSaveHook() {}
void ShellRestoreHook() {}
void TimeMessageBox(const char* text) { DoorPrintf("%s", text); }

}  // namespace hooks
