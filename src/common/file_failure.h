#pragma once
// Why a shared file failed, kept for the sysop: FatalFileError shows the caller the game's own
// text, and writes what failed and why on standard error and in the kit's log.
#include <string>
#include <string_view>

namespace common {

// Notes the latest failure: the path, what could not be done ("cannot be opened", ...) and the
// system's error number (0 when there is none, `what` then says it all).
void NoteFileFailure(std::string_view path, std::string_view what, int error);
// "File error: month.scn in /srv/bbs/door cannot be renamed: Permission denied", from the
// latest failure noted if it was one of `name` (its last component, case ignored); else
// "File error: NAME".
std::string FileFailureReport(std::string_view name);

}  // namespace common
