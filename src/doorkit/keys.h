#pragma once
// Key codes of the door kit. Codes 0 to 255 are characters; the codes above are keys
// that the local keyboard (or the sysop console) sends as escape sequences.
#include <cstdint>

#include "doorkit/ascii_text.h"

using DoorKey = uint16_t;

namespace doorkey {
constexpr DoorKey kNone = 0;
constexpr DoorKey kBackspace = 8;
constexpr DoorKey kTab = 9;
constexpr DoorKey kLineFeed = 10;
constexpr DoorKey kEnter = 13;
constexpr DoorKey kEscape = 27;

constexpr DoorKey kUp = 0x101;
constexpr DoorKey kDown = 0x102;
constexpr DoorKey kRight = 0x103;
constexpr DoorKey kLeft = 0x104;
constexpr DoorKey kHome = 0x105;
constexpr DoorKey kEnd = 0x106;
constexpr DoorKey kInsert = 0x107;
constexpr DoorKey kDelete = 0x108;
constexpr DoorKey kPageUp = 0x109;
constexpr DoorKey kPageDown = 0x10A;
// F1 to F12: kF1 + 0 .. kF1 + 11.
constexpr DoorKey kF1 = 0x111;
// Alt+A to Alt+Z: kAltA + 0 .. kAltA + 25.
constexpr DoorKey kAltA = 0x141;

constexpr DoorKey Alt(char letter) {
  return static_cast<DoorKey>(kAltA + (doorkit::AsciiUpper(letter) - 'A'));
}
constexpr DoorKey Function(int n) { return static_cast<DoorKey>(kF1 + (n - 1)); }
constexpr bool IsCharacter(DoorKey key) { return key <= 0xFF; }
}  // namespace doorkey
