/*
 * Draws into a grid of character and attribute cells, then turns the grid into ANSI bytes. The
 * drawing calls overwrite cells, so later ones cover earlier ones, and they clip at the screen's
 * edges. Encoding walks the cells row by row and carries the terminal's current attribute along,
 * so that SgrChange emits codes only where the colour differs from the cell before. BlendSpaces,
 * if used, belongs between drawing and encoding, since it rewrites attributes to save such
 * changes.
 */
#include "common/screen_canvas.h"

#include <algorithm>

#include "doorkit/cp437.h"

namespace common {
namespace {

constexpr unsigned char kHorizontal = 0xC4;   // ─
constexpr unsigned char kVertical = 0xB3;     // │
constexpr unsigned char kTopLeft = 0xDA;      // ┌
constexpr unsigned char kTopRight = 0xBF;     // ┐
constexpr unsigned char kBottomLeft = 0xC0;   // └
constexpr unsigned char kBottomRight = 0xD9;  // ┘

// PC colour number to ANSI colour number (the two orders of red, green and blue differ).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Foreground and blink are ignored because a space shows only its background.
bool IsBlank(const doorkit::Cell& cell) { return cell.character == ' ' && (cell.attribute & 0x70) == 0; }

}  // namespace

// An attribute holds the foreground in bits 0-2, brightness in bit 3, the background in bits 4-6
// and blinking in bit 7. From 0x1F to 0x17 brightness must go, so the result is ESC[0;44m: the
// reset already gives foreground 7, and only the blue background is set again.
std::string SgrChange(unsigned char from, unsigned char to) {
  if (from == to) return {};
  const bool fromBright = from & 0x08, toBright = to & 0x08;
  const bool fromBlink = from & 0x80, toBlink = to & 0x80;
  std::string codes;
  auto add = [&codes](int code) {
    if (!codes.empty()) codes.push_back(';');
    codes += std::to_string(code);
  };
  // The code subset used here cannot switch off brightness or blinking alone; only a full reset
  // does, after which whatever is still wanted has to be set again.
  bool reset = (fromBright && !toBright) || (fromBlink && !toBlink);
  if (reset) add(0);
  if (toBright && (reset || !fromBright)) add(1);
  if (toBlink && (reset || !fromBlink)) add(5);
  // After a reset the terminal is grey on black.
  const int fromFg = reset ? 7 : (from & 0x07), fromBg = reset ? 0 : ((from >> 4) & 0x07);
  if ((to & 0x07) != fromFg) add(30 + kAnsiColour[to & 0x07]);
  if (((to >> 4) & 0x07) != fromBg) add(40 + kAnsiColour[(to >> 4) & 0x07]);
  if (codes.empty()) return {};
  return "\x1b[" + codes + "m";
}

ScreenCanvas::ScreenCanvas() { Fill(1, 1, doorkit::kScreenRows, doorkit::kScreenColumns, 0x07); }

void ScreenCanvas::Fill(int top, int left, int bottom, int right, unsigned char attribute) {
  for (int r = std::max(top, 1); r <= std::min(bottom, doorkit::kScreenRows); ++r)
    for (int c = std::max(left, 1); c <= std::min(right, doorkit::kScreenColumns); ++c)
      screen_.At(r, c) = doorkit::Cell{' ', attribute};
}

// A column below 1 is allowed: the characters left of the screen are skipped and the rest keep
// their places.
void ScreenCanvas::Text(int row, int column, std::string_view text, unsigned char attribute) {
  if (row < 1 || row > doorkit::kScreenRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (c < 1 || c > doorkit::kScreenColumns) continue;
    screen_.At(row, c) = doorkit::Cell{static_cast<unsigned char>(text[i]), attribute};
  }
}

void ScreenCanvas::Box(int top, int left, int bottom, int right, Frame style, unsigned char background) {
  // On the default background 7 these are 0x7F and 0x70. A background above 7 would set the blink
  // bit.
  const auto white = static_cast<unsigned char>(background * 16 + 15);
  const auto black = static_cast<unsigned char>(background * 16 + 0);
  if (style == Frame::kRaised)
    Box(top, left, bottom, right, white, black);
  else
    Box(top, left, bottom, right, black, white);
}

void ScreenCanvas::Box(int top, int left, int bottom, int right, unsigned char light, unsigned char shadow) {
  auto put = [this](int r, int c, unsigned char ch, unsigned char attr) {
    if (r >= 1 && r <= doorkit::kScreenRows && c >= 1 && c <= doorkit::kScreenColumns)
      screen_.At(r, c) = doorkit::Cell{ch, attr};
  };
  // The edge loops leave out the four corners, which are put last; the top right one takes the
  // shadow colour and the bottom left one the light colour.
  for (int c = left + 1; c < right; ++c) {
    put(top, c, kHorizontal, light);
    put(bottom, c, kHorizontal, shadow);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, kVertical, light);
    put(r, right, kVertical, shadow);
  }
  put(top, left, kTopLeft, light);
  put(top, right, kTopRight, shadow);
  put(bottom, left, kBottomLeft, light);
  put(bottom, right, kBottomRight, shadow);
}

void ScreenCanvas::BlendSpaces(int lastRow) {
  for (int row = 1; row <= std::min(lastRow, doorkit::kScreenRows); ++row) {
    // Starting from the row's own first cell means that nothing is carried over from the row
    // above.
    unsigned char current = screen_.At(row, 1).attribute;
    for (int column = 1; column <= doorkit::kScreenColumns; ++column) {
      doorkit::Cell& cell = screen_.At(row, column);
      // The background test includes the blink bit. After text in 0x1F, a space in 0x17 becomes
      // 0x1F and needs no colour code, while a space in 0x07 keeps its attribute and becomes the
      // new reference.
      if (cell.character == ' ' && (cell.attribute & 0xF0) == (current & 0xF0))
        cell.attribute = current;
      else
        current = cell.attribute;
    }
  }
}

// `attribute` must hold what the terminal shows on entry; it is left at the last cell's attribute
// so the next call can go on from there.
std::string ScreenCanvas::RowToAnsi(int row, int first, int last, unsigned char& attribute) const {
  std::string out;
  for (int c = first; c <= last; ++c) {
    const auto& cell = screen_.At(row, c);
    out += SgrChange(attribute, cell.attribute);
    attribute = cell.attribute;
    out.push_back(static_cast<char>(cell.character));
  }
  return out;
}

std::string ScreenCanvas::RowToPlain(int row, int first, int last) const {
  std::string out;
  for (int c = first; c <= last; ++c) out.push_back(static_cast<char>(screen_.At(row, c).character));
  return out;
}

// `lastRow` is not clamped here, unlike in BlendSpaces, so it must not exceed the screen's 25
// rows.
std::string ScreenCanvas::ToAnsi(int lastRow) const {
  // What the caller's terminal had set before is unknown: brightness or blinking left on
  // would carry into the screen, so the screen starts from a reset to grey on black.
  std::string out = "\x1b[?7h\x1b[40m\x1b[2J\x1b[0m";
  // Matches the grey on black that the closing ESC[0m above leaves; the first colour change is
  // worked out from it.
  unsigned char attribute = 0x07;
  for (int r = 1; r <= lastRow; ++r) {
    int end = doorkit::kScreenColumns - 1;  // column 80 is never written before a line break
    while (end >= 1 && IsBlank(screen_.At(r, end))) --end;
    // A blank row leaves `end` at 0 and adds only its line break.
    if (end >= 1) out += RowToAnsi(r, 1, end, attribute);
    // The black of the row's rest must not carry another background across the line break.
    if ((attribute & 0x70) != 0) {
      // From 0x1F this goes to 0x0F and emits just ESC[40m, keeping the bright white foreground
      // for the next row.
      out += SgrChange(attribute, static_cast<unsigned char>(attribute & 0x0F));
      attribute = static_cast<unsigned char>(attribute & 0x0F);
    }
    if (r < doorkit::kScreenRows) out += "\r\n";  // a line break on row 25 would scroll
  }
  // Leaves the terminal grey on black for whatever is printed next.
  out += SgrChange(attribute, 0x07);
  return out;
}

}  // namespace common
