#pragma once
// Whole files and directories as the kit reads and writes them: drop files, the configuration
// file, the log, and file names matched as the original file system matched them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/files.h"

namespace doorkit {

// What a name is, without following a symbolic link at its last component (the public
// interface's kinds).
using FileKind = ::DoorFileKind;
FileKind KindOf(const std::string& path);
// "a symbolic link", "a FIFO", "a device" ... for the sysop's messages.
const char* KindName(FileKind kind);

// The bytes of a regular file, at most `mostBytes` of them; nothing when it cannot be read. A
// symbolic link (a reparse point on Windows), a FIFO or a device at `path` is refused at once,
// never followed nor waited for.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t mostBytes);

bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// A regular file of a directory: its name and the time of its last change.
using DirectoryEntry = ::DoorFolderEntry;
// The regular files of a directory.
std::vector<DirectoryEntry> ListRegularFiles(const std::string& directory);

// The path of the existing file whose name matches `path`'s last component without regard to
// case, in `path`'s directory (the working directory for a bare name). An exact match wins.
// Returns `path` itself when nothing matches, so that a new file gets the spelling asked for.
std::string ResolveFileName(std::string_view path);

// The system's reason why the file cannot be read now ("No such file or directory",
// "Permission denied", "it is a FIFO"), or empty when it can.
std::string WhyUnreadable(const std::string& path);

// Removes a file's name; false when nothing was removed.
bool RemoveFile(const std::string& path);

// Appends `text` to a file in one write, creating it (readable and writable by all, less the
// umask). False on failure, and for a name that is no regular file (a link, a FIFO, a device),
// which is never written through.
bool AppendToFile(const std::string& path, std::string_view text);

// Whether two paths name one file: the same directory (however it is spelt) and names equal
// without regard to case, or the same existing file.
bool SameFileName(std::string_view a, std::string_view b);

// Why no file can be made in the directory of `path` (a private name beside it is made and
// removed again): the system's reason, or empty when one can.
std::string WhyCannotMakeFileBeside(std::string_view path);

}  // namespace doorkit
