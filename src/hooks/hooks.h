#pragma once
// What the game puts in place of the kit's chat and around its shell and time warnings.
namespace hooks {

void SplitChatHook();
void ShellSaveHook();
void ShellRestoreHook();
void TimeMessageBox(const char* text);

}  // namespace hooks
