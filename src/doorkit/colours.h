#pragma once
// PC text colours and attributes, as DoorSetColour and DoorSetAttrib take them: an attribute
// is background * 16 + foreground, and 128 added makes it flash.
namespace doorkit {

enum Colour : unsigned char {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kGrey = 7,
  kDarkGrey = 8, kBrightBlue = 9, kBrightGreen = 10, kBrightCyan = 11, kBrightRed = 12,
  kBrightMagenta = 13, kYellow = 14, kWhite = 15,
};

constexpr unsigned char Attr(unsigned char foreground, unsigned char background) {
  return static_cast<unsigned char>(background * 16 + foreground);
}

}  // namespace doorkit
