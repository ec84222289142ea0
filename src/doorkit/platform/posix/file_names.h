#pragma once
// File names as the original file system matched them: without regard to case.
#include <string>
#include <string_view>

namespace doorkit {

// The path of the existing file whose name matches `path`'s last component without regard to
// case, in `path`'s directory (the working directory for a bare name). An exact match wins.
// Returns `path` itself when nothing matches, so that a new file gets the spelling asked for.
std::string ResolveFileName(std::string_view path);

}  // namespace doorkit
