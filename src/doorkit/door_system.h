#pragma once
// What a program of the kit may ask of the system it runs on outside its session: where it
// runs and where its own file lies, whether it has a terminal, its standard streams, making a
// file it wrote runnable, and bytes no one can foresee. Paths use the system's own separators.
#include <span>
#include <string>
#include <string_view>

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
// Puts the null device on whichever of standard input, output and error is closed, so that no
// file opened later takes one of their numbers. DoorParseCommandLine and DoorInit do it; a
// program that runs without a session calls it first.
void DoorOpenClosedStandardStreams();
// Writes to standard output or standard error directly, unbuffered (outside a session).
void DoorWriteStandardOutput(std::string_view text);
void DoorWriteStandardError(std::string_view text);
// Fills `into` with bytes of the system's random source (getrandom on Linux, the system's
// generator on Windows), which no one can foresee from the time or from anything the door
// shows: seeds for dice and cards. False when the system cannot give them.
bool DoorSystemRandomBytes(std::span<unsigned char> into);
