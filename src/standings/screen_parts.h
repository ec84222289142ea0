#pragma once
// The standings' screens and files are drawn from descriptions: lists of panels, frames, dice
// and texts placed on a grid of rows and columns from 1.
#include <span>
#include <string_view>

#include "common/colours.h"
#include "common/screen_canvas.h"

namespace standings {

struct ScreenPart {
  enum Kind { kPanel, kRaised, kSunken, kDie, kText };
  Kind kind;
  int top, left, bottom, right;  // kText: row and column in top and left
  unsigned char colour;          // kPanel, kText: the attribute; kDie: the face's colour
  std::string_view text = {};
};

constexpr unsigned char OnGrey(unsigned char foreground) { return common::Attr(foreground, common::kGrey); }

inline constexpr std::string_view kTitle = "Cubeclimber v1.00";

// Draws the parts in order, each moved up by `rowShift` rows; what falls outside the canvas
// is cut. A die is a raised frame on its face colour with six bright white pips.
void Draw(common::ScreenCanvas& canvas, std::span<const ScreenPart> parts, int rowShift = 0);

}  // namespace standings
