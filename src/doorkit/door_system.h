#pragma once
// What a program of the kit may ask of the system it runs on outside its session: where it
// runs and where its own file lies, whether it has a terminal, and making a file it wrote
// runnable. Paths use the system's own separators.
#include <string>

// The working directory as an absolute path; empty when the system cannot tell.
std::string DoorCurrentDirectory();
// The absolute directory that holds the running program's file; empty when unknown.
std::string DoorProgramDirectory();
// True when standard input and standard output are both terminals.
bool DoorHasTerminal();
// True for a regular file that this user may run.
bool DoorIsExecutable(const std::string& path);
// Lets whoever may read the file also run it. False when its mode cannot be changed.
bool DoorMakeExecutable(const std::string& path);
// Whether the program runs on Windows: batch files are then run by cmd.exe, and there is no
// POSIX shell for a launcher script.
bool DoorRunsOnWindows();
