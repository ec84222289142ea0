#pragma once
// Paths the sysop names for files the program writes (the bulletins): checked before the first
// write, so that a mistyped or planted path can neither turn a device, a FIFO or a directory
// into a file nor overwrite one of the program's own files under another name.
#include <span>
#include <string>
#include <string_view>

namespace common {

// Why `path` must not be written: "it is a FIFO" (a device, a directory, a symbolic link),
// "it is the door's own file CB-USER.DAT" when it names one of `ownFiles` (the same directory, however spelt, and
// the name without regard to case); empty when it may be written.
std::string WhyNotWriteTarget(std::string_view path, std::span<const std::string_view> ownFiles);

}  // namespace common
