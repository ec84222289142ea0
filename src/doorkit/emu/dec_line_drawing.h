#pragma once
// The DEC Special Graphics set (ESC ( 0 / ESC ) 0) as CP437: the characters of it that CP437
// has, and the codes it leaves as they are on every terminal. Pure.
#include <array>

namespace doorkit {

// The CP437 character each code from 0x5F to 0x7E draws in the set (0: one CP437 lacks, such as
// the diamond, the control pictures and the scan lines, or the set's blank).
inline constexpr std::array<unsigned char, 32> kDecLineDrawingCp437 = {
    0,    0,    0xB1, 0,    0,    0,    0,    0xF8,  // _ ` a(▒) b c d e f(°)
    0xF1, 0,    0,    0xD9, 0xBF, 0xDA, 0xC0, 0xC5,  // g(±) h i j(┘) k(┐) l(┌) m(└) n(┼)
    0,    0,    0xC4, 0,    0,    0xC3, 0xB4, 0xC1,  // o p q(─) r s t(├) u(┤) v(┴)
    0xC2, 0xB3, 0xF3, 0xF2, 0xE3, 0,    0x9C, 0xFA,  // w(┬) x(│) y(≤) z(≥) {(π) |(≠) }(£) ~(·)
};
inline constexpr unsigned char kFirstDecLineDrawingCode = 0x5F;

// What code `code` draws in the set, as CP437: itself where the set leaves it.
constexpr unsigned char DecLineDrawingGlyph(unsigned char code) {
  if (code < kFirstDecLineDrawingCode || code > 0x7E) return code;
  const unsigned char glyph = kDecLineDrawingCp437[code - kFirstDecLineDrawingCode];
  return glyph ? glyph : code;
}

// The code that draws each CP437 character in the set; 0 where the set has none.
inline constexpr std::array<char, 256> kDecLineDrawingCodes = [] {
  std::array<char, 256> codes{};
  for (unsigned i = 0; i < kDecLineDrawingCp437.size(); ++i)
    if (kDecLineDrawingCp437[i]) codes[kDecLineDrawingCp437[i]] = static_cast<char>(kFirstDecLineDrawingCode + i);
  return codes;
}();
constexpr char DecLineDrawingCode(unsigned char c) { return kDecLineDrawingCodes[c]; }

// Whether `c` looks the same in the set as in ASCII on every terminal: the DEC set changes only
// 0x5F to 0x7E, but several terminals' tables (the Linux console's among them) also draw + , - .
// and 0 as arrows and a block.
constexpr bool SameInDecLineDrawing(unsigned char c) {
  if (c < 0x20 || c >= kFirstDecLineDrawingCode) return false;
  return !(c >= '+' && c <= '.') && c != '0';
}

}  // namespace doorkit
