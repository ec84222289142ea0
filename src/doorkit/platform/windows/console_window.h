#pragma once
// The console window the door runs in: the sysop's screen and keyboard, for local and remote
// callers alike. Between the Windows platform's own files.
#include <memory>

#include "doorkit/platform/windows/win32.h"
#include "doorkit/seams.h"

namespace doorkit {

// The console on `input` and `output`: raw keys (no line editing, no echo, Ctrl+C a key), the
// view (CP437 and ANSI from the kit) put into the console's cells in code page 437; put back
// as it was by RestoreTerminals. Null when the handles are no console.
std::unique_ptr<Console> MakeConsoleWindow(HANDLE input, HANDLE output);

// Clears the console window (before the sysop's shell).
void ClearConsoleWindow();
// Clears the window and starts the sysop's shell (%COMSPEC%, else cmd.exe) in it: the
// process's handle, or null when it cannot be started.
HANDLE StartShellProcess();

// Puts the console in the mode it had before the door (for the sysop's shell), and back into
// the door's own after.
void LendConsoleToShell();
void TakeConsoleBack();

// While the sysop's shell runs, the console's interrupt keys are the shell's.
bool ShellHasConsole();

// The bytes a terminal sends for a key pressed on the console (nothing for a key that sends
// none, such as Shift alone), so that the kit decodes console keys like a terminal's.
std::string TerminalBytesOfKey(const KEY_EVENT_RECORD& key);

}  // namespace doorkit
