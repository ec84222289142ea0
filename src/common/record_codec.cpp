/*
 * Stores and reads the fields of a fixed-layout record byte by byte, so the stored form does not
 * depend on the machine's own byte order.
 */
#include "common/record_codec.h"

#include <algorithm>

namespace common {

// Bytes above `width` are dropped without notice: 70000 in 2 bytes is stored as hex 70 11 and
// reads back as 4464.
void PutInt(std::span<unsigned char> record, std::size_t offset, std::size_t width, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (unsigned char& byte : record.subspan(offset, width)) {
    byte = static_cast<unsigned char>(bits & 0xFF);
    bits >>= 8;
  }
}

std::int32_t GetInt(std::span<const unsigned char> record, std::size_t offset, std::size_t width) {
  const auto bytes = record.subspan(offset, width);
  std::uint32_t bits = 0;
  for (std::size_t i = width; i-- > 0;) bits = (bits << 8) | bytes[i];
  const std::uint32_t sign = 1u << (8 * width - 1);
  // Hex FE FF in 2 bytes gives 0xFFFE; bit 15 is set, so the upper 16 bits are filled and the
  // result is -2.
  if (width < 4 && (bits & sign)) bits |= ~((sign << 1) - 1);  // extend the sign
  return static_cast<std::int32_t>(bits);
}

void PutText(std::span<unsigned char> record, std::size_t offset, std::size_t width, std::string_view text) {
  const auto field = record.subspan(offset, width);
  // `width` must be at least 1: one byte is kept for the terminator.
  const std::size_t length = std::min(text.size(), width - 1);
  std::copy_n(text.begin(), length, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), 0);
}

// The view points into `record` and must not outlive its bytes.
std::string_view GetText(std::span<const unsigned char> record, std::size_t offset, std::size_t width) {
  const auto field = record.subspan(offset, width);
  const auto end = std::find(field.begin(), field.end(), 0);
  return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

}  // namespace common
