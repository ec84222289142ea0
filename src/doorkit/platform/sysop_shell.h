#pragma once
// The sysop's shell on a terminal: the door's own in local mode, the sysop console's for a
// remote caller.
namespace doorkit {

// Clears the terminal on standard output, runs the sysop's shell ($SHELL, else /bin/sh; on
// Windows %COMSPEC%) on standard input and output and waits for it. The terminal's interrupt
// keys are the shell's meanwhile, not this process's. The caller puts the terminal in a mode fit for a shell first.
// False when no shell could be started.
bool RunShellProcess();

// Runs the shell on the door's own terminal, in cooked mode meanwhile. False when standard
// input is no terminal (the shell is never run on a line that may be the caller's).
bool RunSysopShell();

}  // namespace doorkit
