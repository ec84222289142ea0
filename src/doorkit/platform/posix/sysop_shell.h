#pragma once
// The sysop's shell on the terminal the door runs in.
namespace doorkit {

// Runs the sysop's $SHELL (else /bin/sh) on the door's own terminal, in cooked mode meanwhile,
// and waits for it. False when standard input is no terminal (the shell is never run on a line
// that may be the caller's).
bool RunSysopShell();

}  // namespace doorkit
