#pragma once
// The one-liner wall: a caller reads the last lines that others left and may add one.
#include <string>
#include <string_view>
#include <vector>

namespace wall {

// The wall's file in the door's working directory, shared by all nodes: one line per entry,
// date, name and text separated by tabs, CR LF at the end.
constexpr const char* kWallFile = "ONELINER.TXT";
constexpr std::size_t kShownLines = 20;   // what a caller reads
constexpr std::size_t kKeptLines = 200;   // what the file keeps
constexpr std::size_t kMostText = 46;     // a line's text, so that an entry fits one row
constexpr int kPromptRow = 23;            // below the entries; the sysop's status line takes 24 and 25

// The last `count` entries of the file's contents, oldest first.
std::vector<std::string> LastEntries(std::string_view contents, std::size_t count);

// The door: the kit's session from the command line, the wall, the caller's line.
void Run(int argc, char** argv);

}  // namespace wall
