/*
 * Turns UTF-8 bytes into CP437 characters through one state machine, Feed, whose partial sequence
 * survives between calls. Decode runs key batches through it, and Cp437OfUtf8Text runs a whole
 * string through a fresh decoder.
 */
#include "doorkit/input/utf8_key_decoder.h"

#include "doorkit/cp437.h"

namespace doorkit {
namespace {

// Only the glyphs from 0x80 up: below that the bytes are ASCII and control codes.
unsigned char Cp437OfCodePoint(char32_t cp) {
  for (std::size_t b = 0x80; b < cp437::kGlyphs.size(); ++b)
    if (cp437::kGlyphs[b] == cp) return static_cast<unsigned char>(b);
  return '?';
}

}  // namespace

std::optional<unsigned char> Utf8KeyDecoder::Feed(unsigned char byte) {
  if (remaining_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      // Each continuation byte appends six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
      // 0xE9.
      codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
      if (--remaining_ > 0) return std::nullopt;
      return codePoint_ < least_ ? '?' : Cp437OfCodePoint(codePoint_);
    }
    remaining_ = 0;  // broken off: the byte counts on its own
    valid_ = false;
  }
  if (byte < 0x80) return byte;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (byte >= 0xC2 && byte <= 0xDF) remaining_ = 1, codePoint_ = byte & 0x1F, least_ = 0x80;
  else if (byte >= 0xE0 && byte <= 0xEF) remaining_ = 2, codePoint_ = byte & 0x0F, least_ = 0x800;
  else if (byte >= 0xF0 && byte <= 0xF4) remaining_ = 3, codePoint_ = byte & 0x07, least_ = 0x10000;
  else valid_ = false;
  return std::nullopt;
}

KeyBatch Utf8KeyDecoder::Decode(const KeyBatch& keys) {
  KeyBatch out;
  for (const DoorKey key : keys) {
    if (key > 0xFF) {
      // Without this reset, a byte after the arrow could complete the sequence begun before it.
      if (pending()) remaining_ = 0, valid_ = false;
      out.Add(key);
    } else if (const auto c = Feed(static_cast<unsigned char>(key))) {
      out.Add(*c);
    }
  }
  return out;
}

std::string Cp437OfUtf8Text(std::string_view text) {
  Utf8KeyDecoder decoder;
  std::string out;
  for (const char c : text)
    if (const auto character = decoder.Feed(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(*character));
  // A text that stops inside a sequence leaves valid_ true, so pending() is checked too.
  return decoder.valid() && !decoder.pending() ? out : std::string(text);
}

}  // namespace doorkit
