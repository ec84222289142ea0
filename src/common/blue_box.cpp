/*
 * Builds the edges and rows of a box as text with back-quoted colour changes in it, black on the
 * left and top and bright blue on the right and bottom, which makes the box look shaded.
 */
#include "common/blue_box.h"

#include "doorkit/cp437.h"

namespace common {
namespace {

std::string Dashes(int width) {
  static constexpr auto kDash = cp437::Text("─");
  std::string dashes;
  // The two corners take the other columns: width 10 gives 8 dashes, and a width of 2 or less
  // gives none.
  for (int i = 0; i < width - 2; ++i) dashes += kDash.view();
  return dashes;
}

}  // namespace

std::string BlueBoxTop(int width) {
  return std::string(cp437::Text("`black on blue`┌")) + Dashes(width) + std::string(cp437::Text("`bright blue on blue`┐"));
}

std::string BlueBoxBottom(int width) {
  return std::string(cp437::Text("`black on blue`└`bright blue on blue`")) + Dashes(width) +
         std::string(cp437::Text("┘"));
}

// The inside is not padded or cut, so it must itself fill the box's width less two columns.
std::string BlueBoxRow(std::string_view inside) {
  return std::string(cp437::Text("`black on blue`│")) + std::string(inside) +
         std::string(cp437::Text("`bright blue on blue`│"));
}

}  // namespace common
