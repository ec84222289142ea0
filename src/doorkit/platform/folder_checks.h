#pragma once
// Whether the door can do in a folder what a session needs: make, write and remove files of
// its own there (the player file, the score board, the bulletins' private names).
#include <string>

namespace doorkit {

// Makes a private file in `directory`, writes a byte, closes and removes it. Empty when all
// of it worked; otherwise which step failed and the system's reason ("cannot make a file
// there: Permission denied"). The file is gone again whatever happened.
std::string WhyFolderUnwritable(const std::string& directory);

// Why the existing file `path` cannot be opened for appending ("Permission denied", "is not a
// plain file"), or empty when it can or does not exist yet.
std::string WhyNotAppendable(const std::string& path);

}  // namespace doorkit
