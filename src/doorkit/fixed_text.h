#pragma once
// A zero-terminated text of fixed capacity, as the system's records and settings hold them.
// Assigning a longer text keeps its first Capacity characters.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t Capacity>
class FixedText {
 public:
  constexpr FixedText() = default;
  constexpr FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design

  constexpr void Assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), Capacity);
    for (std::size_t i = 0; i < n; ++i) chars_[i] = text[i];
    for (std::size_t i = n; i <= Capacity; ++i) chars_[i] = '\0';
  }
  constexpr FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  const char* c_str() const { return chars_.data(); }
  char* data() { return chars_.data(); }
  std::size_t size() const { return std::strlen(chars_.data()); }
  bool empty() const { return chars_[0] == '\0'; }
  std::string_view view() const { return {chars_.data(), size()}; }
  static constexpr std::size_t capacity() { return Capacity; }

  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, Capacity + 1> chars_{};
};
