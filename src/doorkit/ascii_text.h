#pragma once
// Text as the DOS-era files and command lines spell it: ASCII letters folded to upper case
// (bytes above 127 are CP437 characters and stay as they are, whatever the locale), and file
// names taken out of paths written with either slash.
#include <string>
#include <string_view>

namespace doorkit {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// The last component of `path` ('/' and '\' both end a directory), and what lies before it
// with its separator ("" for a bare name).
constexpr std::string_view BaseName(std::string_view path) {
  const auto separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
constexpr std::string_view DirectoryPart(std::string_view path) {
  return path.substr(0, path.size() - BaseName(path).size());
}

}  // namespace doorkit
