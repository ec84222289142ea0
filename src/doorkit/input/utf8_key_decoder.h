#pragma once
// Text typed on a terminal that sends UTF-8, as CP437 characters: each UTF-8 sequence is one
// character, the CP437 one of its code point, or "?" where CP437 has none. A byte that breaks
// a sequence off is taken on its own, so a broken sequence never costs the key after it; a
// stray byte that begins no sequence is no character. Pure.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/input/key_queue.h"

namespace doorkit {

class Utf8KeyDecoder {
 public:
  // One byte: ASCII as it is, the character a sequence ends with, or nothing while a sequence
  // is under way and for a byte that is no UTF-8.
  std::optional<unsigned char> Feed(unsigned char byte);
  // The same for keys, where a key beyond a byte (an arrow) breaks a sequence off.
  KeyBatch Decode(const KeyBatch& keys);
  // True when no sequence was broken and no stray byte was met so far.
  bool valid() const { return valid_; }
  bool pending() const { return remaining_ > 0; }

 private:
  char32_t codePoint_ = 0;
  char32_t least_ = 0;  // the lowest code point the sequence's length may hold (shorter is overlong)
  int remaining_ = 0;   // continuation bytes still to come
  bool valid_ = true;
};

// A text given in UTF-8 (a name on the command line) as CP437; a text that is no valid UTF-8
// is taken to be CP437 already and kept as it is.
std::string Cp437OfUtf8Text(std::string_view text);

}  // namespace doorkit
