#pragma once
// The syntax of the kit's configuration file, for a program that reads a file of its own in
// it: one keyword and its value a line, comments after ";", keywords compared in upper case
// by their first 32 characters. Pure: text in, keyword lines out.
#include <functional>
#include <string>
#include <string_view>

// One keyword line of a file.
struct DoorKeywordLine {
  std::string keyword;  // upper case, at most 32 characters
  std::string value;    // blanks around it removed; may be empty
  std::string typed;    // the keyword as the file spells it (for messages)
  int lineNumber = 0;   // in the file, from 1 (a CR LF pair ends one line)
};

// Every keyword line of a file's text, in file order. A line ends at CR, LF or CR LF; a NUL
// byte ends what counts of it, and only a line's first 256 characters count.
void DoorForEachKeywordLine(std::string_view text, const std::function<void(const DoorKeywordLine&)>& visit);
