#pragma once
// Bands of rows that moved between two screens (a part of the screen that scrolled), which a
// terminal with scrolling regions moves for a few bytes. Pure; no I/O.
#include <optional>

#include "doorkit/screen/screen.h"

namespace doorkit {

// Rows `top` to `bottom` moved up by `lines` (down when negative).
struct BandShift {
  int top = 0, bottom = 0, lines = 0;
  int cellsMadeRight = 0;  // cells the move makes right that differed
};

// The band whose move makes the most differing cells right, among the rows `firstRow` to
// `lastRow`; none when no move is worth a scrolling region's bytes. Rows count as moved when
// they are the other screen's but for a few cells (as where only some columns scrolled).
std::optional<BandShift> FindBandShift(const Screen& shown, const Screen& wanted, int firstRow, int lastRow);

// `shown` with the band moved, its freed rows blanks in `attribute`.
Screen ShiftedBand(const Screen& shown, const BandShift& band, unsigned char attribute);

}  // namespace doorkit
