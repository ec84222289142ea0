#include "doorkit/render/render.h"

#include <string>

namespace doorkit {

// Placeholder: a plain redraw of the rows, until the real difference renderer lands.
std::string RenderDiff(const Screen&, const Screen& wanted, Repertoire, int firstRow, int lastRow) {
  static constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string out;
  for (int r = firstRow; r <= lastRow; ++r) {
    out += "\x1b[" + std::to_string(r) + ";1H";
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (r == kScreenRows && c == kScreenColumns) break;
      const Cell& cell = wanted.At(r, c);
      out += "\x1b[0;" + std::string(cell.attribute & 0x08 ? "1;" : "") +
             std::to_string(30 + kAnsiColour[cell.attribute & 7]) + ";" +
             std::to_string(40 + kAnsiColour[(cell.attribute >> 4) & 7]) + "m";
      out.push_back(static_cast<char>(cell.character));
    }
  }
  out += "\x1b[" + std::to_string(wanted.cursorRow) + ";" + std::to_string(wanted.cursorColumn) + "H";
  return out;
}

}  // namespace doorkit
