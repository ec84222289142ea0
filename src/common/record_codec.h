#pragma once
// Fields of fixed-layout records, encoded at their byte offsets: integers little-endian, texts
// as zero-terminated characters in a field of fixed width.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace common {

template <std::size_t Size>
using RecordBytes = std::array<unsigned char, Size>;

// Integers of `width` bytes (2 or 4), two's complement, lowest byte first.
void PutInt(std::span<unsigned char> record, std::size_t offset, std::size_t width, std::int32_t value);
std::int32_t GetInt(std::span<const unsigned char> record, std::size_t offset, std::size_t width);

inline void PutInt16(std::span<unsigned char> record, std::size_t offset, std::int16_t value) {
  PutInt(record, offset, 2, value);
}
inline void PutInt32(std::span<unsigned char> record, std::size_t offset, std::int32_t value) {
  PutInt(record, offset, 4, value);
}
inline std::int16_t GetInt16(std::span<const unsigned char> record, std::size_t offset) {
  return static_cast<std::int16_t>(GetInt(record, offset, 2));
}
inline std::int32_t GetInt32(std::span<const unsigned char> record, std::size_t offset) {
  return GetInt(record, offset, 4);
}

// A text in a field of `width` bytes: at most width - 1 characters, its zero terminator, and
// zero bytes to the end of the field.
void PutText(std::span<unsigned char> record, std::size_t offset, std::size_t width, std::string_view text);
// The field's text up to its first zero byte (the whole field if it holds none).
std::string_view GetText(std::span<const unsigned char> record, std::size_t offset, std::size_t width);

}  // namespace common
