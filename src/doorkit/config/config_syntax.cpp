/*
 * Splits configuration text into keyword lines and reads numbers loosely. DoorForEachKeywordLine
 * finds the line ends, passes each line to ParseConfigLine and hands the visitor those that hold a
 * keyword, with their line number. KitNumber and NumberOddity look at a value alone: one gives the
 * number, the other says why the text is not a plain one.
 */
#include "doorkit/config/config_syntax.h"

#include <limits>

#include "doorkit/ascii_text.h"

namespace doorkit::config {
namespace {
bool Blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<KeywordLine> ParseConfigLine(std::string_view line) {
  if (line.size() > kLongestLine) line = line.substr(0, kLongestLine);
  if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
  if (const auto comment = line.find(';'); comment != std::string_view::npos) line = line.substr(0, comment);
  std::size_t pos = 0;
  while (pos < line.size() && Blank(line[pos])) ++pos;
  // Reached with nothing left for a line that is empty, blank or only a comment, since the comment
  // is already cut off.
  if (pos == line.size()) return std::nullopt;

  std::size_t end = pos;
  while (end < line.size() && !Blank(line[end])) ++end;
  KeywordLine out;
  for (std::size_t i = pos; i < end && out.keyword.size() < kKeywordLength; ++i) {
    const char c = line[i];
    out.keyword.push_back(AsciiUpper(c));
  }
  // Keeps the whole word as it was spelt, while `keyword` is folded and cut to 32 characters.
  out.typed.assign(line.substr(pos, end - pos));
  std::string_view value = line.substr(end);
  while (!value.empty() && Blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && Blank(value.back())) value.remove_suffix(1);
  out.value.assign(value);
  return out;
}

std::string NumberOddity(std::string_view value) {
  const auto digit = value.find_first_of("0123456789");
  if (digit == std::string_view::npos) return "is no number";
  const auto last = value.find_first_not_of("0123456789", digit);
  // KitNumber skips the minus sign and reads "-5" as 5, so the sign has to be reported here.
  if (digit > 0 && value.substr(0, digit).find('-') != std::string_view::npos) return "is negative";
  if (digit > 0 || last != std::string_view::npos) return "has more than a number";
  return "";
}

std::optional<long> KitNumber(std::string_view value) {
  std::size_t pos = 0;
  while (pos < value.size() && !(value[pos] >= '0' && value[pos] <= '9')) ++pos;
  if (pos == value.size()) return std::nullopt;
  constexpr long kMax = std::numeric_limits<long>::max();
  long number = 0;
  for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
    const int digit = value[pos] - '0';
    // Tests before multiplying, so the sum cannot overflow. Once at kMax, further digits leave it
    // there.
    number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
  }
  return number;
}

}  // namespace doorkit::config

void DoorForEachKeywordLine(std::string_view text, const std::function<void(const DoorKeywordLine&)>& visit) {
  using doorkit::config::ParseConfigLine;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    if (auto line = ParseConfigLine(text.substr(start, end - start))) {
      line->lineNumber = number;
      visit(*line);
    }
    // CR LF counts as one line end; taken as two, it would add an empty line and shift later line
    // numbers.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}
