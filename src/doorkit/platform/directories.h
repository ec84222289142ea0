#pragma once
// Folders and moves between them, for the programs that hand files to a mailer and take files
// from it.
#include <string>

namespace doorkit {

// Makes the directory and any missing parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

// Moves a file to another name on the same file system in one step, never over an existing
// file. False (and nothing moved) when the target exists or the move fails.
bool MoveFileTo(const std::string& from, const std::string& to);

}  // namespace doorkit
