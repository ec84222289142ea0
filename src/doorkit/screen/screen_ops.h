#pragma once
// Changes to rectangles of a Screen, shared by the emulation and the output operations.
// Rectangles are inclusive, rows and columns from 1; the parts outside the screen are ignored.
#include "doorkit/screen/screen.h"

namespace doorkit {

// Every cell of the rectangle becomes `cell`.
void FillRect(Screen& screen, int top, int left, int bottom, int right, Cell cell);
// Moves the rectangle's contents up (or down) by `lines`; the lines freed become `blank`.
// Nothing happens when `lines` is 0 or less.
void ScrollRectUp(Screen& screen, int top, int left, int bottom, int right, int lines, Cell blank);
void ScrollRectDown(Screen& screen, int top, int left, int bottom, int right, int lines, Cell blank);

}  // namespace doorkit
