#pragma once
// What the kit asks of its own process: the environment, the standard streams, where it runs
// and where its own file lies, and execute permission for the files a program leaves for others
// to run.
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

// The value of an environment variable; nothing when it is unset or empty.
std::optional<std::string> EnvironmentValue(const char* name);

// Puts the null device on whichever of standard input, output and error is closed, so that
// no descriptor the kit opens later takes one of their numbers (a door started with them
// closed then reads end of file from its caller's line). Nothing to do on Windows.
void OpenClosedStandardStreams();

// Writes to standard error or standard output directly (before and outside the session).
void WriteStandardError(std::string_view text);
void WriteStandardOutput(std::string_view text);

// The working directory as an absolute path; nothing when the system cannot tell.
std::optional<std::string> CurrentDirectory();
// The absolute directory that holds the running program's file; nothing when unknown.
std::optional<std::string> ProgramDirectory();
// True when both standard input and standard output are terminals.
bool StandardStreamsAreTerminals();
// True when standard error is a terminal (the caller's or the sysop's screen, which a message
// written there would disturb).
bool StandardErrorIsTerminal();
// True for a regular file that this user may execute.
bool IsExecutableFile(const std::string& path);
// Lets whoever may read the file also execute it (so the file's umask-made mode decides who).
// Where the name decides (Windows), true for any regular file.
bool MakeExecutable(const std::string& path);
// This process's number, and whether a process of that number runs (a process that cannot be
// asked counts as running).
long CurrentProcessId();
bool ProcessRunning(long pid);
// Whether this is Windows, where batch files run under cmd.exe and there is no POSIX shell.
bool RunsOnWindows();

}  // namespace doorkit
