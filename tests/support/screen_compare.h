#pragma once
// Screens compared for tests: the first difference, described so that a failure names the row,
// column, character and attribute that differ.
#include <string>

#include "doorkit/screen/screen.h"

namespace testing_support {

// Empty when the screens agree in cells, cursor, current attribute and line wrap; otherwise
// the first difference. With `skipLastCell` the cell at row 25, column 80 is not compared.
std::string DescribeDifference(const doorkit::Screen& wanted, const doorkit::Screen& got, bool skipLastCell = false);

}  // namespace testing_support
