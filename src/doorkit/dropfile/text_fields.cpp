/*
 * Helpers for taking text drop files apart: cutting lines, reading numbers and durations, and
 * tidying names. Input that is no number gives an empty optional, and oversized digit runs stop at
 * the limit of 64 bits instead of wrapping. The views returned by SplitLines and Trim point into
 * the caller's text, which must live as long as they do.
 */
#include "doorkit/dropfile/text_fields.h"

#include <limits>

namespace doorkit::dropfile {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from `pos` on, saturating at the largest value.
std::int64_t ReadDigits(std::string_view text, std::size_t& pos) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    const int digit = text[pos] - '0';
    // The test comes before the multiplication, so nothing overflows. Once at the largest value it
    // stays there, while `pos` still moves past the remaining digits.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // A line end at the very end of the text adds no empty line, but blank lines in between are
  // kept: "a\r\n\r\nb" gives "a", "" and "b". Field numbers depend on that.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Text after the digits is ignored: "19200 BAUD" gives 19200. A sign without a digit right after
// it is no number.
std::optional<std::int64_t> LeadingNumber(std::string_view field) {
  field = Trim(field);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < field.size() && (field[pos] == '-' || field[pos] == '+')) negative = field[pos++] == '-';
  if (pos >= field.size() || !IsDigit(field[pos])) return std::nullopt;
  const std::int64_t value = ReadDigits(field, pos);
  // Negating cannot overflow, because the saturated value is the largest positive one.
  return negative ? -value : value;
}

// Skips whatever stands before the digits, a minus sign too: "COM2:" gives 2 and "-5" gives 5.
std::optional<std::int64_t> FirstNumber(std::string_view field) {
  std::size_t pos = 0;
  while (pos < field.size() && !IsDigit(field[pos])) ++pos;
  if (pos >= field.size()) return std::nullopt;
  return ReadDigits(field, pos);
}

bool IsYes(std::string_view field) {
  field = Trim(field);
  for (std::string_view yes : {"1", "T", "TRUE", "Y", "YES", "G"})
    if (EqualsIgnoringCase(field, yes)) return true;
  // Other numbers count by their sign: "2" is yes, "0" and "-1" are no.
  const auto number = LeadingNumber(field);
  return number && *number > 0;
}

std::string JoinName(std::string_view first, std::string_view last) {
  first = Trim(first);
  last = Trim(last);
  std::string joined(first);
  // A BBS may put the same single name in both fields; it is then taken once, in the spelling of
  // `first`.
  if (!last.empty() && !EqualsIgnoringCase(first, last)) {
    if (!joined.empty()) joined.push_back(' ');
    joined.append(last);
  }
  // One line holding the name twice: "Dice Roller Dice Roller".
  const std::size_t half = joined.size() / 2;
  // Two equal halves around one space always make an odd length. The example has 23 characters, so
  // `half` is 11, the index of the middle space, and 11 characters are kept.
  if (joined.size() % 2 == 1 && joined[half] == ' ' &&
      EqualsIgnoringCase(std::string_view(joined).substr(0, half), std::string_view(joined).substr(half + 1)))
    joined.resize(half);
  return joined;
}

std::int64_t SaturatingProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  // A product overflows only when neither factor is zero, so equal signs mean too large and
  // unequal signs too small.
  return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both signs agree, so the sign of `a` tells the direction.
  return a < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// Without a colon the number counts whole units. With unitSeconds 60, "90" gives 5400, and so does
// "1:30": 30 * 60 plus 1 * 3600.
std::optional<std::int64_t> DurationSeconds(std::string_view field, std::int64_t unitSeconds) {
  field = Trim(field);
  if (field.find(':') == std::string_view::npos) {
    const auto number = LeadingNumber(field);
    if (!number) return std::nullopt;
    return SaturatingProduct(*number, unitSeconds);
  }
  // Parts separated by colons; the last part counts `unitSeconds`, each one before it 60 times more.
  std::int64_t total = 0;
  std::int64_t scale = unitSeconds;
  std::size_t end = field.size();
  for (int parts = 0; parts < 3; ++parts) {
    const std::size_t colon = field.rfind(':', end == 0 ? 0 : end - 1);
    // Once `end` is 0 the search can still find a colon at index 0; `colon >= end` rejects it. The
    // part is then empty, so ":30" gives nothing.
    const std::size_t begin = (colon == std::string_view::npos || colon >= end) ? 0 : colon + 1;
    const auto number = LeadingNumber(field.substr(begin, end - begin));
    // Each part is limited before it is scaled, and one bad part voids the whole duration.
    if (!number || *number < 0 || *number > 100000) return std::nullopt;
    total += *number * scale;
    scale *= 60;
    if (begin == 0) return total;
    end = begin - 1;
  }
  return total;
}

}  // namespace doorkit::dropfile
