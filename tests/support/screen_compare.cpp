/*
 * Walks two screens cell by cell in row order, then compares cursor, current attribute and line
 * wrap, and puts the first mismatch into words.
 */
#include "support/screen_compare.h"

#include <algorithm>
#include <cstdio>

#include "support/pyte_screen.h"

namespace testing_support {
namespace {

std::string CellText(const doorkit::Cell& cell) {
  char text[32];
  // Codes outside 32 to 126 print as '?', which keeps control characters out of the test output;
  // the hex still tells them apart, as in '?' (0x07).
  std::snprintf(text, sizeof text, "'%c' (0x%02X) attribute 0x%02X", cell.character >= 32 && cell.character < 127 ? cell.character : '?',
                cell.character, cell.attribute);
  return text;
}

}  // namespace

std::string DescribeDifference(const doorkit::Screen& wanted, const doorkit::Screen& got, bool skipLastCell) {
  for (int r = 1; r <= doorkit::kScreenRows; ++r)
    for (int c = 1; c <= doorkit::kScreenColumns; ++c) {
      if (skipLastCell && r == doorkit::kScreenRows && c == doorkit::kScreenColumns) continue;
      if (wanted.At(r, c) == got.At(r, c)) continue;
      // Both whole rows follow, since text shifted by a column shows there but not in one cell.
      return "row " + std::to_string(r) + " column " + std::to_string(c) + ": wanted " + CellText(wanted.At(r, c)) +
             ", got " + CellText(got.At(r, c)) + "\n  wanted row: " + wanted.RowText(r) + "\n  got row:    " + got.RowText(r);
    }
  // Reached only when the compared cells agree, so a cell difference hides a cursor one.
  if (wanted.cursorRow != got.cursorRow || wanted.cursorColumn != got.cursorColumn)
    return "cursor: wanted " + std::to_string(wanted.cursorRow) + "," + std::to_string(wanted.cursorColumn) + ", got " +
           std::to_string(got.cursorRow) + "," + std::to_string(got.cursorColumn);
  if (wanted.attribute != got.attribute)
    return "attribute: wanted " + std::to_string(wanted.attribute) + ", got " + std::to_string(got.attribute);
  if (wanted.lineWrap != got.lineWrap) return "line wrap differs";
  return {};
}

}  // namespace testing_support
