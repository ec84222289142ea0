#pragma once
// What failed with a file and why, in the words the sysop reads: "cannot be made: Permission
// denied", "cannot be replaced: it is a FIFO". One wording for the kit's log and the programs'
// messages.
#include <string>
#include <string_view>

#include "doorkit/platform/replace_file.h"

namespace doorkit {

// `what` ("cannot be written"), then the system's reason for `error` when there is one.
std::string FailureText(std::string_view what, int error);
// Why a replacement failed: its step, what stands at the name when that is no regular file,
// and the system's reason.
std::string ReplaceFailureText(const ReplaceOutcome& outcome);

}  // namespace doorkit
