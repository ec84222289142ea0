#include "doorkit/render/band_shift.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace doorkit {

std::optional<BandShift> FindBandShift(const Screen& shown, const Screen& wanted, int firstRow, int lastRow) {
  constexpr int kLeastWorthMoving = 24;  // a region set, moved and reset costs about as many bytes
  std::array<int, kScreenRows + 1> differing{};
  int allDiffering = 0;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int c = 1; c <= kScreenColumns; ++c) differing[row] += shown.At(row, c) != wanted.At(row, c);
    allDiffering += differing[row];
  }
  if (allDiffering < kLeastWorthMoving) return std::nullopt;
  // A row moved when it is the other row but for a few cells (a part of the row that stayed,
  // as where only some columns scroll), which the drawing after the move puts right.
  constexpr int kMostCellsLeft = 4;
  const auto cellsLeft = [&](int row, int lines) {
    int left = 0;
    for (int c = 1; c <= kScreenColumns && left <= kMostCellsLeft; ++c) left += wanted.At(row, c) != shown.At(row + lines, c);
    return left;
  };
  std::optional<BandShift> best;
  for (int lines = -(lastRow - firstRow); lines <= lastRow - firstRow; ++lines) {
    if (lines == 0) continue;
    // Row `row` of `wanted` is row `row + lines` of `shown` along a run of rows.
    const int from = std::max(firstRow, firstRow - lines), to = std::min(lastRow, lastRow - lines);
    const auto moved = [&](int row, int& gain) {
      const int left = cellsLeft(row, lines);
      if (left > kMostCellsLeft || (left > 0 && left >= differing[row])) return false;
      gain += differing[row] - left;
      return true;
    };
    for (int row = from; row <= to;) {
      int end = row, gain = 0;
      while (end <= to && moved(end, gain)) ++end;
      if (end == row) {
        ++row;
        continue;
      }
      const BandShift band = lines > 0 ? BandShift{row, end - 1 + lines, lines, gain}
                                       : BandShift{row + lines, end - 1, lines, gain};
      if (gain >= kLeastWorthMoving && (!best || gain > best->cellsMadeRight)) best = band;
      row = end;
    }
  }
  return best;
}

Screen ShiftedBand(const Screen& shown, const BandShift& band, unsigned char attribute) {
  Screen moved = shown;
  const Cell blank{' ', attribute};
  for (int row = band.top; row <= band.bottom; ++row) {
    const int source = row + band.lines;
    for (int c = 1; c <= kScreenColumns; ++c)
      moved.At(row, c) = source >= band.top && source <= band.bottom ? shown.At(source, c) : blank;
  }
  return moved;
}

}  // namespace doorkit
