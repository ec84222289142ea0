#pragma once
// Files written whole and replaced in one step (the score board's screens and bulletins, the
// winners history): the new contents go under a private name beside the file and are renamed
// over it, so that a reader opening the file at any moment finds the old one or the new one,
// never a torn or empty one. No lock is needed to write such a file.
#include <string>
#include <string_view>

namespace common {

enum class LineEnds {
  kAsWritten,  // bytes as they are
  kCrLf,       // each "\n" stored as CR LF, as the text modes of the shared files store it
};

// Writes `contents` as the whole file `path` (matched without regard to case). False when it
// cannot be written: the old file then stays as it was, and the reason is noted for the sysop
// (NoteFileFailure).
bool ReplaceFileWhole(std::string_view path, std::string_view contents, LineEnds ends);

// The text with each "\n" as CR LF.
std::string WithCrLf(std::string_view text);

}  // namespace common
