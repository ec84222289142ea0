/*
 * Paints a list of part descriptions onto a canvas of character cells. Draw goes through the list
 * in order, so a later part covers an earlier one, and then makes one pass over the whole canvas
 * to recolour its spaces. That pass has to come last, since it reads the finished colours of
 * neighbouring cells.
 */
#include "standings/screen_parts.h"

#include "doorkit/cp437.h"

namespace standings {
namespace {

constexpr auto kPip = cp437::Text("■");

// A die on rows 3 to 9 and columns 2 to 16 gets its pips on rows 4, 6 and 8 at columns 5 and 13;
// another height changes the number of pip rows.
void DrawDie(common::ScreenCanvas& canvas, int top, int left, int bottom, int right, unsigned char face) {
  canvas.Fill(top, left, bottom, right, common::Attr(common::kWhite, face));
  canvas.Box(top, left, bottom, right, common::Frame::kRaised, face);
  const auto pip = common::Attr(common::kWhite, face);
  for (int row = top + 1; row < bottom; row += 2) {
    canvas.Text(row, left + 3, kPip, pip);
    canvas.Text(row, right - 3, kPip, pip);
  }
}

// A space shows only its background, so it takes the foreground of the cell before it: the
// encoded screen then changes colour only where a character shows the change.
void BlendSpaces(common::ScreenCanvas& canvas) {
  // Goes left to right, so a run of spaces hands on the foreground of the last character before
  // it. Column 1 has no cell to its left and keeps its colour.
  for (int row = 1; row <= doorkit::kScreenRows; ++row)
    for (int column = 2; column <= doorkit::kScreenColumns; ++column) {
      const doorkit::Cell& cell = canvas.At(row, column);
      if (cell.character != ' ') continue;
      const unsigned char before = canvas.At(row, column - 1).attribute;
      // 0x70 keeps the space's own background; 0x8F takes the foreground and the top bit from the
      // left. A space of 0x71 after a cell of 0x1F becomes 0x7F.
      const auto blended = static_cast<unsigned char>((cell.attribute & 0x70) | (before & 0x8F));
      canvas.Text(row, column, " ", blended);
    }
}

}  // namespace

void Draw(common::ScreenCanvas& canvas, std::span<const ScreenPart> parts, int rowShift) {
  for (const ScreenPart& part : parts) {
    const int top = part.top - rowShift, bottom = part.bottom - rowShift;
    switch (part.kind) {
      case ScreenPart::kPanel:
        canvas.Fill(top, part.left, bottom, part.right, part.colour);
        break;
      case ScreenPart::kRaised:
        // Frames pass no colour on, so the tables give them 0.
        canvas.Box(top, part.left, bottom, part.right, common::Frame::kRaised);
        break;
      case ScreenPart::kSunken:
        canvas.Box(top, part.left, bottom, part.right, common::Frame::kSunken);
        break;
      case ScreenPart::kDie:
        DrawDie(canvas, top, part.left, bottom, part.right, part.colour);
        break;
      case ScreenPart::kText:
        // Only top and left count for a text; its bottom and right are not used.
        canvas.Text(top, part.left, part.text, part.colour);
        break;
    }
  }
  BlendSpaces(canvas);
}

}  // namespace standings
