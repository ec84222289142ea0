#pragma once
// How the standings' screen files are laid out: a head drawn on a canvas and written in pieces
// of limited length, rows in a fixed row format, and a tail.
#include <string>
#include <string_view>

#include "common/screen_canvas.h"

namespace standings {

// `start` and rows `first` to `last` of the canvas, columns 1-79, in pieces of at most 256
// characters, each holding whole rows; every row after the first begins with a cursor move to
// its column 1. Every piece but the last ends with ESC[40m, ESC[s and a line break, and every
// piece but the first begins with ESC[u, so that the line breaks between pieces do not move
// the output; the last piece ends with ESC[0m and a line break.
std::string HeadInPieces(const common::ScreenCanvas& canvas, std::string_view start, int first, int last);

// Rows `first` to `last` of the canvas, columns 1-79, each continuing the colour from
// `attribute` (updated). With `breakAfterLast` false the last row has no line break; with
// `blackBeforeBreak` each line break is preceded by ESC[40m.
std::string CanvasRows(const common::ScreenCanvas& canvas, int first, int last, unsigned char& attribute,
                       bool blackBeforeBreak, bool breakAfterLast);

// The picture of rows `first` to `last` without colour: columns 1-78, trailing spaces removed,
// each row ending with a line break but, with `breakAfterLast` false, the last.
std::string PlainRows(const common::ScreenCanvas& canvas, int first, int last, bool breakAfterLast);

// A row format with one "%Ns" or "%-Ns" field, filled as printf fills it: the text padded with
// spaces to N columns, on the left or (with "-") on the right, never cut.
std::string FormatRow(std::string_view format, std::string_view text);

}  // namespace standings
