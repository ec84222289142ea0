#pragma once
// Redraws as a difference: the bytes that turn what a terminal shows into the wanted screen,
// with the fewest bytes the terminal's repertoire allows. Pure; no I/O.
#include <string>

#include "doorkit/screen/screen.h"

namespace doorkit {

enum class Repertoire {
  kAnsi,    // the ANSI.SYS subset: CUP, CUU/CUD/CUF/CUB, SGR 0/1/5/7/30-37/40-47, ED 2, EL, save/restore
  kAvatar,  // AVATAR/0+
};

// Bytes that change `shown` into `wanted`, cells, cursor and current attribute alike. Rows
// from `firstRow` to `lastRow` take part; the cell at row 25, column 80 is never written.
std::string RenderDiff(const Screen& shown, const Screen& wanted, Repertoire repertoire,
                       int firstRow = 1, int lastRow = kScreenRows);

}  // namespace doorkit
