#include "doorkit/render/draw_strategies.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace doorkit::render_detail {
namespace {

// Whether row `row` of `a` is row `otherRow` of `b`.
bool RowsEqual(const Screen& a, const Screen& b, int row, int otherRow) {
  const Cell* x = &a.At(row, 1);
  const Cell* y = &b.At(otherRow, 1);
  return std::equal(x, x + kScreenColumns, y);
}

// Draws one row, choosing between drawing its differences and erasing its tail first.
void DrawRow(Painter& painter, const Screen& wanted, int row) {
  painter.StartRow(row);
  const int lastDifference = [&] {
    int last = 0;
    for (int k = 1; k <= kScreenColumns; ++k)
      if (painter.Differs(k)) last = k;
    return last;
  }();
  // The last cell is never written: where it is wrong and a blank, an erase to the end of the
  // row from the start of its run of blanks makes it right (as after a clear in another colour).
  const Cell& last = wanted.At(row, kScreenColumns);
  const bool mendLastCell = painter.LastCellWrong() && last.character == ' ' && painter.ErasesCleanlyIn(last.attribute);
  if (lastDifference == 0 && !mendLastCell) return;
  Painter best = painter.Fork();
  best.DrawDifferences(1, kScreenColumns);
  if (mendLastCell) {
    int from = kScreenColumns;
    while (from > 1 && wanted.At(row, from - 1) == last) --from;
    best = painter.Fork();
    best.DrawDifferences(1, from - 1);
    best.EraseToEnd(from, last.attribute);
    best.DrawDifferences(from, kScreenColumns);
  }
  // An erase is tried where a run of at least three blanks starts that it leaves right, and
  // makes at least two differing cells right.
  const auto worthErasing = [&](int k) {
    const Cell& cell = wanted.At(row, k);
    if (cell.character != ' ' || (k > 1 && wanted.At(row, k - 1) == cell)) return false;
    int run = 1;
    while (k + run <= kScreenColumns && run < 3 && wanted.At(row, k + run) == cell) ++run;
    if (run < 3 && k + run <= kScreenColumns) return false;
    int madeRight = 0;
    for (int j = k; j <= kScreenColumns && madeRight < 2; ++j) madeRight += painter.Differs(j) && wanted.At(row, j) == cell;
    return madeRight >= 2;
  };
  for (int k = 1; k <= lastDifference; ++k) {
    if (!worthErasing(k) || !painter.ErasesCleanlyIn(wanted.At(row, k).attribute)) continue;
    const Cell& cell = wanted.At(row, k);
    Painter trial = painter.Fork();
    trial.DrawDifferences(1, k - 1);
    trial.EraseToEnd(k, cell.attribute);
    if (trial.LastCellSpoiled() || (mendLastCell && trial.LastCellWrong())) continue;
    trial.DrawDifferences(k, kScreenColumns);
    if (trial.size() < best.size()) best = trial;
  }
  painter.Adopt(best);
}

// A drawing that has reached `bound` bytes cannot be the cheapest: it stops there, unfinished.
constexpr std::size_t kNoBound = static_cast<std::size_t>(-1);

Painter Draw(Painter painter, const Screen& wanted, int firstRow, int lastRow, std::size_t bound = kNoBound) {
  const Screen start = painter.StartingScreen();
  for (int row = firstRow; row <= lastRow; ++row) {
    if (!RowsEqual(start, wanted, row, row)) DrawRow(painter, wanted, row);
    if (painter.size() >= bound) return painter;
  }
  painter.Finish();
  return painter;
}

// Runs of other colours this short among the cells of a layer are written in the layer's colour
// as stand-ins (a byte each) rather than stepped over with a move.
constexpr int kLongestStandIn = 4;

// The first pass of a layered drawing: `wanted` in the cells that differ from `before` and have
// the colour `layer`; short runs of other differing cells between them as stand-ins in `layer`;
// everything else as it is. Row `lastCellRow`'s last cell is left as it is.
Screen LayerOf(const Screen& before, const Screen& wanted, unsigned char layer, int firstRow, int lastRow,
               int lastCellRow) {
  Screen pass = before;
  for (int row = firstRow; row <= lastRow; ++row) {
    const auto differs = [&](int c) {
      return !(row == lastCellRow && c == kScreenColumns) && before.At(row, c) != wanted.At(row, c);
    };
    const auto inLayer = [&](int c) { return differs(c) && wanted.At(row, c).attribute == layer; };
    int lastInLayer = 0;
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (!inLayer(c)) continue;
      pass.At(row, c) = wanted.At(row, c);
      // The cells since the layer's previous one: stand-ins when they are few and all differ.
      const int gap = c - lastInLayer - 1;
      if (lastInLayer > 0 && gap > 0 && gap <= kLongestStandIn) {
        bool allDiffer = true;
        for (int k = lastInLayer + 1; k < c; ++k) allDiffer = allDiffer && differs(k);
        if (allDiffer)
          for (int k = lastInLayer + 1; k < c; ++k) pass.At(row, k) = Cell{OnTheLine(wanted.At(row, k).character), layer};
      }
      lastInLayer = c;
    }
  }
  return pass;
}

// The colours of the cells that differ, the commonest first, up to `most`.
std::vector<unsigned char> CommonestChanges(const Screen& before, const Screen& wanted, int firstRow, int lastRow,
                                            std::size_t most) {
  std::array<int, 256> counts{};
  for (int row = firstRow; row <= lastRow; ++row)
    for (int c = 1; c <= kScreenColumns; ++c)
      if (before.At(row, c) != wanted.At(row, c)) ++counts[wanted.At(row, c).attribute];
  std::vector<unsigned char> colours;
  for (int a = 0; a < 256; ++a)
    if (counts[a] > 0) colours.push_back(static_cast<unsigned char>(a));
  std::sort(colours.begin(), colours.end(), [&](unsigned char x, unsigned char y) { return counts[x] > counts[y]; });
  if (colours.size() > most) colours.resize(most);
  return colours;
}

// Draws in passes: the cells of each of `layers` in turn (with stand-ins), then the rest. Edges
// of light and shadow, which alternate colours along every row, cost far fewer colour changes so.
Painter DrawLayered(Painter painter, const Screen& wanted, int firstRow, int lastRow,
                    const std::vector<unsigned char>& layers, std::size_t bound) {
  Screen before = painter.StartingScreen();
  for (const unsigned char layer : layers) {
    const Screen pass = LayerOf(before, wanted, layer, firstRow, lastRow, painter.LastRow());
    painter.Retarget(pass);
    Screen after = before;
    for (int row = firstRow; row <= lastRow; ++row) {
      if (RowsEqual(before, pass, row, row)) continue;
      DrawRow(painter, pass, row);
      if (painter.size() >= bound) return painter;
      painter.CopyRowInto(after);
    }
    before = after;
    painter.Retarget(wanted, &before);
  }
  return Draw(painter, wanted, firstRow, lastRow, bound);
}

// Colour changes below this many bytes in a row-by-row drawing leave layers nothing to save:
// each layer costs colour changes of its own.
constexpr std::size_t kColourBytesWorthLayering = 24;

}  // namespace

Painter DrawCheapest(const Painter& painter, const Screen& wanted, int firstRow, int lastRow) {
  Painter best = Draw(painter, wanted, firstRow, lastRow);
  if (best.colourBytes() < kColourBytesWorthLayering) return best;
  const auto colours = CommonestChanges(painter.StartingScreen(), wanted, firstRow, lastRow, 3);
  // Of three colours or more, layers of two of the three commonest: the commonest with each of
  // the others, either way round. On the game's screens (the stream benchmark) a layer of one
  // colour alone never beats these, and the pair without the commonest costs time for a few
  // bytes. Of fewer colours, each alone and both. A drawing stops as soon as it costs what the
  // cheapest so far does.
  std::vector<std::vector<unsigned char>> orders;
  if (colours.size() < 3) {
    for (const unsigned char colour : colours) orders.push_back({colour});
    if (colours.size() == 2) orders.push_back({colours[0], colours[1]});
  } else {
    orders = {{colours[0], colours[1]}, {colours[1], colours[0]}, {colours[0], colours[2]}, {colours[2], colours[0]}};
  }
  for (const auto& layers : orders)
    if (Painter layered = DrawLayered(painter, wanted, firstRow, lastRow, layers, best.size());
        layered.size() < best.size())
      best = layered;
  return best;
}

Painter DrawAfterShift(Painter painter, const Screen& wanted, int firstRow, int lastRow, const BandShift& band,
                       Screen& moved) {
  const int firstFreed = band.lines > 0 ? band.bottom - band.lines + 1 : band.top;
  const Cell& freed = wanted.At(firstFreed, 1);
  const unsigned char attribute =
      freed.character == ' ' && painter.ErasesCleanlyIn(freed.attribute) ? freed.attribute : kPlainBlank;
  moved = ShiftedBand(painter.StartingScreen(), band, attribute);
  painter.ScrollBand(band.top, band.bottom, band.lines, attribute);
  painter.Retarget(wanted, &moved);
  return DrawCheapest(painter, wanted, firstRow, lastRow);
}

}  // namespace doorkit::render_detail
