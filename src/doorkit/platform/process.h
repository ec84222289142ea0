#pragma once
// What a program asks of the operating system about itself and the files it leaves for others
// to run: where it runs, where its own file lies, whether standard input and output are a
// terminal, and execute permission.
#include <optional>
#include <string>

namespace doorkit {

// The working directory as an absolute path; nothing when the system cannot tell.
std::optional<std::string> CurrentDirectory();
// The absolute directory that holds the running program's file; nothing when unknown.
std::optional<std::string> ProgramDirectory();
// True when both standard input and standard output are terminals.
bool StandardStreamsAreTerminals();
// True for a regular file that this user may execute.
bool IsExecutableFile(const std::string& path);
// Lets whoever may read the file also execute it (so the file's umask-made mode decides who).
bool MakeExecutable(const std::string& path);

}  // namespace doorkit
