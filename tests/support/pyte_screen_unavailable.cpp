// Where Python cannot be started (a Windows build under Wine): no screens from pyte. The tests
// that compare with it run in the native build.
#include "support/pyte_screen.h"

namespace testing_support {

std::optional<doorkit::Screen> PyteScreen(std::string_view, PyteOptions) { return std::nullopt; }

std::vector<doorkit::Screen> PyteScreens(std::string_view, const std::vector<std::size_t>&, PyteOptions) { return {}; }

}  // namespace testing_support
