/*
 * Turns canvas rows into the text of screen files, coloured or plain, and fills single-field row
 * formats. The coloured writers pass a colour attribute from row to row, which must match what the
 * terminal has at that point, because RowToAnsi continues from it. Where a writer emits ESC[40m
 * itself, it therefore clears the background in the attribute too.
 */
#include "standings/file_layout.h"

#include <algorithm>

namespace standings {
namespace {

constexpr int kLastColumn = 79;  // column 80 stays black and is never written
constexpr std::size_t kPieceLimit = 256;
constexpr std::string_view kPieceEnd = "\x1b[40m\x1b[s\n", kPieceStart = "\x1b[u", kHeadEnd = "\x1b[0m\n";

}  // namespace

std::string HeadInPieces(const common::ScreenCanvas& canvas, std::string_view start, int first, int last) {
  std::string out, piece(start);
  // Light grey on black, the colour `start` must leave behind for the first row's codes to be
  // right.
  unsigned char attribute = 0x07;
  for (int row = first; row <= last; ++row) {
    const std::string move = row > first ? "\x1b[" + std::to_string(row) + ";1H" : std::string();
    // Works on a copy, because the row may have to be drawn again from another colour if it opens
    // a new piece.
    unsigned char after = attribute;
    std::string text = move + canvas.RowToAnsi(row, 1, kLastColumn, after);
    // Rows are kept whole: one that would carry the piece past the limit begins the next.
    if (row > first && piece.size() + text.size() + kPieceEnd.size() > kPieceLimit) {
      out += piece;
      out += kPieceEnd;
      // The mask clears the three background bits and keeps foreground and blink: 0x1F, white on
      // blue, becomes 0x0F.
      attribute = static_cast<unsigned char>(attribute & 0x8F);  // ESC[40m: black background
      piece = kPieceStart;
      after = attribute;
      // Drawn again because the background is now black: the first version continued from the old
      // colour and could lack a code this piece needs.
      text = move + canvas.RowToAnsi(row, 1, kLastColumn, after);
    }
    piece += text;
    attribute = after;
  }
  return out + piece + std::string(kHeadEnd);
}

// "[%-5s]" with "abc" gives "[abc  ]" and "[%5s]" gives "[  abc]"; a text of five characters or
// more goes in whole without padding. The format must hold such a field, with only digits between
// the sign and the s.
std::string FormatRow(std::string_view format, std::string_view text) {
  const std::size_t field = format.find('%');
  const std::size_t end = format.find('s', field);
  const bool left = format[field + 1] == '-';
  std::size_t width = 0;
  for (std::size_t i = field + (left ? 2 : 1); i < end; ++i) width = width * 10 + static_cast<std::size_t>(format[i] - '0');
  const std::string padding(width > text.size() ? width - text.size() : 0, ' ');
  std::string row(format.substr(0, field));
  row += left ? std::string(text) + padding : padding + std::string(text);
  return row.append(format.substr(end + 1));
}

std::string CanvasRows(const common::ScreenCanvas& canvas, int first, int last, unsigned char& attribute,
                       bool blackBeforeBreak, bool breakAfterLast) {
  std::string out;
  for (int row = first; row <= last; ++row) {
    out += canvas.RowToAnsi(row, 1, kLastColumn, attribute);
    if (row == last && !breakAfterLast) break;
    if (blackBeforeBreak) {
      out += "\x1b[40m";
      attribute = static_cast<unsigned char>(attribute & 0x8F);
    }
    out += '\n';
  }
  return out;
}

std::string PlainRows(const common::ScreenCanvas& canvas, int first, int last, bool breakAfterLast) {
  std::string out;
  for (int row = first; row <= last; ++row) {
    std::string text = canvas.RowToPlain(row, 1, kLastColumn - 1);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and just its line break remains.
    text.erase(text.find_last_not_of(' ') + 1);
    out += text;
    if (row < last || breakAfterLast) out += '\n';
  }
  return out;
}

}  // namespace standings
