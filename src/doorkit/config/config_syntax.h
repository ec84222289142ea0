#pragma once
// The syntax of the configuration file: keyword lines, comments after ";", keywords compared
// in upper case by their first 32 characters. Pure: text in, keyword lines out.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace doorkit::config {

constexpr std::size_t kLongestLine = 256;
constexpr std::size_t kKeywordLength = 32;

struct KeywordLine {
  std::string keyword;  // upper case, at most kKeywordLength characters
  std::string value;    // blanks around it removed; may be empty
  std::string typed;    // the keyword as the file spells it (for messages)
  int lineNumber = 0;   // in the file, from 1 (a CR LF pair ends one line)
};

// One line (without its line end): the keyword line it holds, or nothing for a blank or
// comment line. Only the first kLongestLine characters of a longer line count.
std::optional<KeywordLine> ParseConfigLine(std::string_view line);

// Every keyword line of a file's text, in file order. A line ends at CR, LF or CR LF; a NUL
// byte ends what counts of it.
void ForEachKeywordLine(std::string_view text, const std::function<void(const KeywordLine&)>& visit);

// A numeric value as the kit reads one: characters before the first digit are skipped and the
// decimal number that follows is taken (saturating). Nothing without a digit.
std::optional<long> KitNumber(std::string_view value);

// What is odd about a numeric value that KitNumber reads, for the sysop: "is no number",
// "is negative", "has more than a number"; empty for a plain decimal number.
std::string NumberOddity(std::string_view value);

}  // namespace doorkit::config
