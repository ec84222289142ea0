#include "doorkit/render/render.h"

#include <algorithm>
#include <array>
#include <string>

#include "doorkit/render/band_shift.h"
#include "doorkit/render/draw_strategies.h"
#include "doorkit/render/painter.h"

namespace doorkit {
namespace {

using render_detail::DrawAfterShift;
using render_detail::DrawCheapest;
using render_detail::kAvatarLead;
using render_detail::kEsc;
using render_detail::kPlainBlank;
using render_detail::kShiftIn;
using render_detail::Number;
using render_detail::Painter;
using render_detail::SgrCodes;

// PC colour number to ANSI colour number.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The cheapest SGR change; with the start unknown only a reset is sure. A reset gives the
// colours explicitly: a terminal whose own default is dark on light then shows grey on black
// as the screen has it.
std::string AnsiAttribute(unsigned char from, unsigned char to, bool fromKnown) {
  const auto fg = [](unsigned char a) { return a & 0x07; };
  const auto bg = [](unsigned char a) { return (a >> 4) & 0x07; };
  const bool toBright = to & 0x08, toBlink = to & 0x80;
  std::string reset = "0";
  if (toBright) reset += ";1";
  if (toBlink) reset += ";5";
  reset += ";" + Number(30 + kAnsiColour[fg(to)]);
  reset += ";" + Number(40 + kAnsiColour[bg(to)]);
  if (!fromKnown) return SgrCodes(reset);
  if (from == to) return {};
  const bool fromBright = from & 0x08, fromBlink = from & 0x80;
  if ((fromBright && !toBright) || (fromBlink && !toBlink)) return SgrCodes(reset);
  std::string step;
  const auto add = [&step](int code) { step += (step.empty() ? "" : ";") + Number(code); };
  if (toBright && !fromBright) add(1);
  if (toBlink && !fromBlink) add(5);
  if (fg(to) != fg(from)) add(30 + kAnsiColour[fg(to)]);
  if (bg(to) != bg(from)) add(40 + kAnsiColour[bg(to)]);
  return SgrCodes(step.size() < reset.size() ? step : reset);
}

std::string AvatarAttribute(unsigned char from, unsigned char to, bool fromKnown) {
  if (fromKnown && from == to) return {};
  std::string out{kAvatarLead, '\x01', static_cast<char>(to & 0x7F)};
  if (to & 0x80) out += std::string{kAvatarLead, '\x02'};
  return out;
}

// The attribute of most of the wanted screen's blanks: the colour to clear it in.
unsigned char CommonBlank(const Screen& wanted) {
  std::array<int, 256> counts{};
  for (const Cell& cell : wanted.cells)
    if (cell.character == ' ') ++counts[cell.attribute];
  return static_cast<unsigned char>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The fewest bytes a drawing after clearing the screen in `blank` could take: the clear, and a
// byte for each run of equal cells that the clear leaves wrong.
std::size_t ClearedLeast(const Screen& wanted, const Cell& blank, int lastRow) {
  std::size_t least = ClearScreenCodes(Repertoire::kAnsi, 0).size();
  for (int row = 1; row <= lastRow; ++row)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = wanted.At(row, c);
      if (cell != blank && (c == 1 || wanted.At(row, c - 1) != cell)) ++least;
    }
  return least;
}

}  // namespace

std::string AttributeCodes(unsigned char from, unsigned char to, Repertoire repertoire, bool fromKnown) {
  return repertoire == Repertoire::kAnsi ? AnsiAttribute(from, to, fromKnown) : AvatarAttribute(from, to, fromKnown);
}

std::string OwnColoursCodes(Repertoire repertoire) {
  return repertoire == Repertoire::kAnsi ? SgrCodes("0") : AvatarAttribute(0, kPlainBlank, false);
}

std::string ClearScreenCodes(Repertoire repertoire, unsigned char attribute) {
  if (repertoire == Repertoire::kAnsi) return std::string{kEsc, '[', '2', 'J'};
  // ^L homes the cursor but leaves attribute 3 on some terminals: the area clear that follows
  // sets both the cells and the attribute.
  return std::string{'\x0c', kAvatarLead, '\x0c', static_cast<char>(attribute), static_cast<char>(kScreenRows),
                     static_cast<char>(kScreenColumns)};
}

std::string PlainCharacterSetCodes() { return std::string{kEsc, '(', 'B', kShiftIn}; }

bool MayShiftToLineDrawing(Repertoire repertoire, const RenderStart& start) {
  return repertoire == Repertoire::kAnsi && start.utf8 && start.abilities.decLineDrawing;
}

std::string CursorPositionCodes(Repertoire repertoire, int row, int column) {
  if (repertoire == Repertoire::kAvatar)
    return std::string{kAvatarLead, '\x08', static_cast<char>(row), static_cast<char>(column)};
  std::string bytes{kEsc, '['};
  if (row != 1 || column != 1) bytes += Number(row);
  if (column != 1) bytes += ";" + Number(column);
  return bytes + 'H';
}

std::string EraseToEndOfLineCodes(Repertoire repertoire) {
  return repertoire == Repertoire::kAnsi ? std::string{kEsc, '[', 'K'} : std::string{kAvatarLead, '\x07'};
}

std::string RenderDiff(const Screen& shown, const Screen& wanted, Repertoire repertoire, int firstRow, int lastRow,
                       RenderStart start) {
  Painter painter(shown, wanted, repertoire, start);
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, painter.LastRow());
  painter.SetLineWrap(wanted.lineWrap);
  const auto clearedFirst = [&] {
    Painter cleared = painter;
    cleared.ClearScreen(start.widerTerminal || start.smallerTerminal ? kPlainBlank : CommonBlank(wanted));
    return DrawCheapest(cleared, wanted, 1, painter.LastRow());
  };
  if (!start.screenKnown) return clearedFirst().bytes();
  Painter best = DrawCheapest(painter, wanted, firstRow, lastRow);
  if (painter.abilities().scrollRegion && best.size() > 0) {
    if (const auto band = FindBandShift(shown, wanted, firstRow, lastRow)) {
      Screen moved;
      if (Painter shifted = DrawAfterShift(painter, wanted, firstRow, lastRow, *band, moved); shifted.size() < best.size())
        best = shifted;
    }
  }
  if (firstRow == 1 && lastRow == painter.LastRow()) {
    // A whole redraw is only worked out where it could be the cheaper.
    const unsigned char blank = start.widerTerminal || start.smallerTerminal ? kPlainBlank : CommonBlank(wanted);
    if (ClearedLeast(wanted, Cell{' ', blank}, lastRow) < best.size()) {
      Painter cleared = clearedFirst();
      if (cleared.size() < best.size()) best = cleared;
    }
  }
  return best.bytes();
}

}  // namespace doorkit
