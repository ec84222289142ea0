#pragma once
// Reading texts and colours off a screen model in tests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <ostream>
#include <vector>

#include "doorkit/screen/screen.h"

namespace testing_support {

// One text expected on a full screen: where it stands and in which attribute.
struct Expect {
  int row;
  int column;
  std::string_view text;
  unsigned char attribute;
};

// A full screen and the texts it must show, for tables of screen cases.
struct ScreenCase {
  const char* name;
  std::string_view (*screen)();
  std::vector<Expect> expects;
};
inline void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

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

// Two screens show the same cells (characters and colours) on rows 1 to `lastRow`, whatever
// their cursors.
inline ::testing::AssertionResult SameCells(const doorkit::Screen& a, const doorkit::Screen& b, int lastRow = 25) {
  for (int row = 1; row <= lastRow; ++row)
    for (int column = 1; column <= doorkit::kScreenColumns; ++column)
      if (!(a.At(row, column) == b.At(row, column)))
        return ::testing::AssertionFailure() << "cells differ at (" << row << ", " << column << ")";
  return ::testing::AssertionSuccess();
}

// Cells, cursor and current colour alike.
inline ::testing::AssertionResult SameScreen(const doorkit::Screen& a, const doorkit::Screen& b) {
  if (auto cells = SameCells(a, b); !cells) return cells;
  if (a.cursorRow != b.cursorRow || a.cursorColumn != b.cursorColumn)
    return ::testing::AssertionFailure() << "cursor at (" << a.cursorRow << ", " << a.cursorColumn << ") against ("
                                         << b.cursorRow << ", " << b.cursorColumn << ")";
  if (a.attribute != b.attribute)
    return ::testing::AssertionFailure() << "colour " << int{a.attribute} << " against " << int{b.attribute};
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
