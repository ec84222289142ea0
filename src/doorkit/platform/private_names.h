#pragma once
// The private names under which a file is made before it takes its real name: ".NAME.PID.N.new"
// beside it, so that no other node ever sees the file half-made. A process killed in between
// leaves one behind; the next node that makes or replaces NAME removes those of processes that
// no longer run.
#include <string>
#include <string_view>

namespace doorkit {

// A fresh private name for `path` (same directory), unique within this process.
std::string PrivateNameFor(std::string_view path);
// Removes the private names of `path` (its name matched without regard to case) whose process
// no longer runs. Returns how many were removed.
int RemoveLeftoverPrivateNames(std::string_view path);

}  // namespace doorkit
