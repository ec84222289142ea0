#pragma once
// Reading texts and colours off a screen model in the game's tests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "doorkit/screen/screen.h"

namespace game_testing {

// The characters of a row from a column on, `length` of them.
inline std::string TextAt(const doorkit::Screen& screen, int row, int column, std::size_t length) {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

// A text stands at (row, column), every character in one attribute.
inline ::testing::AssertionResult ShowsText(const doorkit::Screen& screen, int row, int column, std::string_view text,
                                            unsigned char attribute) {
  const std::string shown = TextAt(screen, row, column, text.size());
  if (shown != text)
    return ::testing::AssertionFailure() << "(" << row << ", " << column << ") shows \"" << shown << "\", not \"" << text
                                         << "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (screen.At(row, c).attribute != attribute)
      return ::testing::AssertionFailure() << "(" << row << ", " << c << ") has attribute " << int{screen.At(row, c).attribute}
                                           << ", not " << int{attribute};
  }
  return ::testing::AssertionSuccess();
}

}  // namespace game_testing
