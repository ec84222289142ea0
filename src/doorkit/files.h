#pragma once
// Files and folders outside the shared files' locks: what stands at a name, a file read the
// safe way, replaced whole or appended to, and the folders through which a program hands
// files to others (a mailer, a web server). A symbolic link, a FIFO or a device at a name is
// never read or written through, nor waited for. A file name is matched without regard to
// case where DoorResolveFileName is said to be used; a new file gets mode 0666 less the umask.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a name is, without following a symbolic link at its last component.
enum class DoorFileKind { kMissing, kRegular, kLink, kDirectory, kDevice, kFifo, kOther };
DoorFileKind DoorFileKindOf(const std::string& path);
// "a symbolic link", "a FIFO", "a device" ... for the sysop's messages.
const char* DoorFileKindName(DoorFileKind kind);

// The path of the existing file whose name matches `path`'s last component without regard to
// case, in `path`'s directory (the working directory for a bare name). An exact match wins.
// Returns `path` itself when nothing matches, so that a new file gets the spelling asked for.
std::string DoorResolveFileName(std::string_view path);
// Whether two paths name one file: the same directory (however it is spelt) and names equal
// without regard to case, or the same existing file.
bool DoorSameFileName(std::string_view a, std::string_view b);

// The bytes of a regular file, at most `mostBytes` of them; nothing when it cannot be read.
std::optional<std::string> DoorReadFile(const std::string& path, std::size_t mostBytes);
// The system's reason why the file cannot be read now ("No such file or directory",
// "Permission denied", "it is a FIFO"), or empty when it can.
std::string DoorWhyUnreadable(const std::string& path);

// Writes `bytes` as the whole of the file `path` (its name resolved by DoorResolveFileName):
// written under a private name beside it and renamed over it, so that a reader opening it at
// any moment finds the old file or the new one, never a torn or empty one. Only a regular file
// or a missing name is replaced. False on failure, the old file kept as it was and no private
// name left behind; `failure` (when given) then says what failed and why ("cannot be renamed:
// Permission denied", "cannot be replaced: it is a FIFO").
bool DoorReplaceFile(std::string_view path, std::string_view bytes, std::string* failure = nullptr);
// Appends `text` to a file in one write, making it when there is none. False on failure.
bool DoorAppendToFile(const std::string& path, std::string_view text);
// Removes a file's name; false when nothing was removed.
bool DoorRemoveFile(const std::string& path);
// Moves a file to another name on the same file system in one step, never over an existing
// file. False (and nothing moved) when the target exists or the move fails.
bool DoorMoveFile(const std::string& from, const std::string& to);
// Whether every user of the system may read the file (its mode lets "others" read it). Where
// the system has no such mode (Windows), false.
bool DoorEveryoneMayRead(const std::string& path);
// Why no file can be made in the directory of `path` (a private name beside it is made and
// removed again, so that the system's own judgement of rights, quotas and read-only mounts
// counts): the system's reason, or empty when one can.
std::string DoorWhyCannotMakeFileBeside(std::string_view path);

// Whether `path` is a folder (a symbolic link to one counts).
bool DoorIsFolder(const std::string& path);
// Makes the folder and any missing parents; true when it exists afterwards.
bool DoorMakeFolders(const std::string& path);
// A regular file in a folder.
struct DoorFolderEntry {
  std::string name;
  std::int64_t modifiedNs = 0;  // time of the last change, in nanoseconds
};
// The regular files of a folder, in no particular order.
std::vector<DoorFolderEntry> DoorListFiles(const std::string& folder);
