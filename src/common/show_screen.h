#pragma once
// One full screen given in up to three renditions, any of which may be absent.
#include <optional>
#include <string_view>

namespace common {

void ShowScreen(std::optional<std::string_view> plain, std::optional<std::string_view> ansi,
                std::optional<std::string_view> rip);

}  // namespace common
