#pragma once
// Full screens drawn from a description: panels, boxes and texts placed on an 80 x 25 grid of
// cells, then encoded as the ANSI byte string that shows them. A frame or a text is changed
// in one place and every byte follows.
#include <string>
#include <string_view>

#include "doorkit/screen/screen.h"

namespace common {

// Raised frames have bright white top and left edges and black bottom and right edges;
// sunken frames the other way round.
enum class Frame { kRaised, kSunken };

class ScreenCanvas {
 public:
  // Every cell a space, grey on black.
  ScreenCanvas();
  // A screen drawn elsewhere, to be encoded.
  explicit ScreenCanvas(const doorkit::Screen& screen) : screen_(screen) {}

  // Spaces in one attribute over a rectangle (rows and columns from 1, inclusive).
  void Fill(int top, int left, int bottom, int right, unsigned char attribute);
  // A CP437 text from (row, column); what runs past column 80 is cut.
  void Text(int row, int column, std::string_view text, unsigned char attribute);
  // A single-line frame on the rectangle's edges, on the given background colour; the inside
  // is left as it is.
  void Box(int top, int left, int bottom, int right, Frame style, unsigned char background = 7);
  // Edges in two explicit colours: `light` for the top and left, `shadow` for the bottom and right.
  void Box(int top, int left, int bottom, int right, unsigned char light, unsigned char shadow);

  // Makes each space on rows 1 to `lastRow` take the colour of the cell before it where the
  // two share a background: a space shows only its background, so the screen looks the same
  // and its encoding needs no colour change around the space.
  void BlendSpaces(int lastRow);

  const doorkit::Cell& At(int row, int column) const { return screen_.At(row, column); }
  const doorkit::Screen& screen() const { return screen_; }

  // The screen as the system's full screens encode it: ESC[?7h, ESC[40m, ESC[2J, ESC[0m (the
  // terminal's colour before is unknown), then rows 1 to `lastRow` from column 1, each ending
  // with CR LF (but row 25, where it would scroll), with SGR colour changes only. Each row
  // stops at its last cell that is not a space on black, and column 80 is never written.
  std::string ToAnsi(int lastRow) const;

  // One row's cells from `first` to `last` column as text with SGR changes, continuing from the
  // SGR state `attribute` (updated). For encoders with a layout of their own.
  std::string RowToAnsi(int row, int first, int last, unsigned char& attribute) const;
  // The characters of a row from `first` to `last` column, without any colour.
  std::string RowToPlain(int row, int first, int last) const;

 private:
  doorkit::Screen screen_;
};

// The SGR sequence that changes the terminal's colour from `from` to `to` with the codes of
// the ANSI.SYS subset (0, 1, 5, 30-37, 40-47); empty when nothing changes.
std::string SgrChange(unsigned char from, unsigned char to);

}  // namespace common
