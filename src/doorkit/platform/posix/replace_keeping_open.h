#pragma once
// Replacing a file whole, keeping the new file open: for a locked open that replaces its file.
#include <string>
#include <string_view>

#include "doorkit/platform/replace_file.h"

namespace doorkit {

// ReplaceFileWhole for `target` as it is spelt, leaving the new file open: its descriptor (read
// and write, holding an exclusive flock lock, taken before the file had its name), or -1 with
// `outcome` saying why.
int ReplaceKeepingOpen(const std::string& target, std::string_view bytes, ReplaceOutcome& outcome);

}  // namespace doorkit
