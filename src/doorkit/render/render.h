#pragma once
// Redraws as a difference: the bytes that turn what a terminal shows into the wanted screen,
// with the fewest bytes the terminal's repertoire allows. Pure; no I/O.
//
// The bytes suit terminals that wrap the moment column 80 is written, those that wrap at the
// next character and those wider than 80 columns, which do not wrap there: after writing
// column 80 the cursor counts as unknown, and only an absolute move places it again. Line
// feeds are only used together with a carriage return, and nothing is drawn after an erase of
// the whole screen before an absolute move.
// Control characters in cells (below 32, and 127) are drawn as spaces, since on the line
// they are codes rather than glyphs.
#include <string>

#include "doorkit/render/terminal_abilities.h"
#include "doorkit/screen/screen.h"

namespace doorkit {

enum class Repertoire {
  kAnsi,    // the ANSI.SYS subset: CUP, CUU/CUD/CUF/CUB, SGR 0/1/5/7/30-37/40-47, ED 2, EL, save/restore
  kAvatar,  // AVATAR/0+
};

// What is known of the terminal beyond the `shown` screen.
struct RenderStart {
  bool cursorKnown = true;     // false: the terminal's cursor may be elsewhere
  bool attributeKnown = true;  // false: its colour state may be other than `shown.attribute`
  bool screenKnown = true;     // false: it may show anything; it is cleared and drawn whole
  // The terminal has columns beyond 80, which stay blank: erases use a black background only.
  bool widerTerminal = false;
  // The terminal is smaller than the screen, which holds blanks in grey on black where the
  // terminal has no room: erases make only such blanks, so that no cell out of its room (nor
  // its last cell) ever needs writing.
  bool smallerTerminal = false;
  // The terminal's height when known (0: not known, so 25 rows or 24). Rows beyond it are not
  // drawn, the cursor stays within it, and its last row's last cell is never written. When it is
  // not known, rows 24 and 25 are reached by absolute moves only, so that no line feed scrolls a
  // terminal of 24 rows.
  int terminalRows = 0;
  // What the terminal does beyond the ANSI.SYS subset (ANSI only): repeats of a character,
  // erases of characters, and scrolls of a band of rows, used where they cost fewer bytes.
  TerminalAbilities abilities{};
  // The terminal takes UTF-8: the bytes stay CP437 (the line converts them), but characters
  // from 0x80 on cost two or three bytes each on the line, and the choices weigh them so.
  bool utf8 = false;
  // For UTF-8 callers whose terminal has the DEC line-drawing set (abilities.decLineDrawing):
  // whether the characters drawn now are known to be ASCII's (G0 holds ASCII and is shifted in),
  // and whether G1 is known to hold the line-drawing set. Each frame leaves ASCII shifted in.
  bool characterSetKnown = true;
  bool lineDrawingInG1 = false;
};

// Bytes that change `shown` into `wanted`, cells, cursor and current attribute alike. Rows
// from `firstRow` to `lastRow` take part (all of them when the screen is not known); the last
// cell of the terminal (row 25, column 80, or its last row's when its height is known) is never
// written (it is only set where an erase to the end of that row gives it its wanted blank).
// The work grows with what changed: a small difference tries no whole redraw.
std::string RenderDiff(const Screen& shown, const Screen& wanted, Repertoire repertoire,
                       int firstRow = 1, int lastRow = kScreenRows, RenderStart start = {});

// Single codes, for operations that must act on the terminal whatever its model says.
// The cheapest change of the current attribute (empty when none is needed).
std::string AttributeCodes(unsigned char from, unsigned char to, Repertoire repertoire, bool fromKnown = true);
// The terminal's own colours again, as a program leaving it expects them (SGR 0 alone on ANSI
// terminals, whose own default may be dark on light; grey on black on AVATAR ones). The
// resets of AttributeCodes give grey on black explicitly instead.
std::string OwnColoursCodes(Repertoire repertoire);
// Clears the whole screen in the current attribute (ANSI) or in `attribute` (AVATAR, which
// also makes it current). The cursor is home afterwards on AVATAR terminals and on some ANSI
// ones only: what follows must place it.
std::string ClearScreenCodes(Repertoire repertoire, unsigned char attribute);
// ASCII in G0, shifted in, whatever character sets the terminal had (ESC ( B SI): for terminals
// that have the DEC line-drawing set.
std::string PlainCharacterSetCodes();
// Whether frames from `start` may shift the terminal to the DEC line-drawing set: an ANSI
// terminal that takes UTF-8 and has the set.
bool MayShiftToLineDrawing(Repertoire repertoire, const RenderStart& start);
// Moves the cursor to (row, column) wherever it is now.
std::string CursorPositionCodes(Repertoire repertoire, int row, int column);
// Erases from the cursor to the end of its row in the current attribute.
std::string EraseToEndOfLineCodes(Repertoire repertoire);

}  // namespace doorkit
