#pragma once
// The model of an 80 x 25 text screen: a CP437 character and a PC attribute per cell, the
// cursor, the current attribute and the line-wrap switch. Pure data; no I/O.
#include <array>
#include <string>

namespace doorkit {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// The size of a terminal in rows and columns, which need not be the screen's.
struct TerminalSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct Cell {
  unsigned char character = ' ';
  unsigned char attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;     // 1 to 25
  int cursorColumn = 1;  // 1 to 80
  unsigned char attribute = 0x07;
  bool lineWrap = true;

  // Rows and columns from 1; callers keep them in range.
  Cell& At(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)]; }
  const Cell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  }

  // The 80 characters of a row.
  std::string RowText(int row) const {
    std::string text;
    for (int c = 1; c <= kScreenColumns; ++c) text.push_back(static_cast<char>(At(row, c).character));
    return text;
  }

  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace doorkit
