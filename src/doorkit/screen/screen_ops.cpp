/*
 * Fills and scrolls rectangles of a Screen in place, touching only its cells, so cursor and
 * current attribute stay as they were. Each operation clips its rectangle first, which keeps the
 * index that At computes in range.
 */
#include "doorkit/screen/screen_ops.h"

#include <algorithm>

namespace doorkit {
namespace {

struct Rect {
  int top, left, bottom, right;
  bool empty() const { return top > bottom || left > right; }
};

Rect Clip(int top, int left, int bottom, int right) {
  return {std::max(top, 1), std::max(left, 1), std::min(bottom, kScreenRows), std::min(right, kScreenColumns)};
}

}  // namespace

void FillRect(Screen& screen, int top, int left, int bottom, int right, Cell cell) {
  const Rect r = Clip(top, left, bottom, right);
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) screen.At(row, col) = cell;
}

void ScrollRectUp(Screen& screen, int top, int left, int bottom, int right, int lines, Cell blank) {
  const Rect r = Clip(top, left, bottom, right);
  if (r.empty() || lines <= 0) return;
  // Top to bottom, so that each row is read before it is overwritten; a `lines` beyond the height
  // leaves only blanks.
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col)
      screen.At(row, col) = row + lines <= r.bottom ? screen.At(row + lines, col) : blank;
}

void ScrollRectDown(Screen& screen, int top, int left, int bottom, int right, int lines, Cell blank) {
  const Rect r = Clip(top, left, bottom, right);
  if (r.empty() || lines <= 0) return;
  // Bottom to top: the other way, row 2 would take row 1 and then pass that copy on to row 3.
  for (int row = r.bottom; row >= r.top; --row)
    for (int col = r.left; col <= r.right; ++col)
      screen.At(row, col) = row - lines >= r.top ? screen.At(row - lines, col) : blank;
}

}  // namespace doorkit
