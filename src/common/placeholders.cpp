// Placeholder shared helpers: they keep the build linking until the real ones land.
#include "common/shared_file.h"
#include "common/show_screen.h"
#include "doorkit/door.h"

namespace common {

OpenResult OpenWithRetry(std::string_view, const char*) { return {nullptr, OpenError::kOther}; }
bool DeleteSharedFile(std::string_view) { return false; }
void FatalFileError(const char*) { DoorExit(1, false); }

void ShowScreen(std::optional<std::string_view>, std::optional<std::string_view> ansi,
                std::optional<std::string_view>) {
  if (ansi && doorControl.userAnsi) DoorDisplayEmulated(ansi->data(), static_cast<int>(ansi->size()), true);
}

}  // namespace common
