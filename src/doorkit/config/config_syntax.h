#pragma once
// The syntax of the configuration file: keyword lines, comments after ";", keywords compared
// in upper case by their first 32 characters. Pure: text in, keyword lines out.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/keyword_lines.h"

namespace doorkit::config {

constexpr std::size_t kLongestLine = 256;
constexpr std::size_t kKeywordLength = 32;

// A keyword line (DoorForEachKeywordLine gives a file's).
using KeywordLine = ::DoorKeywordLine;

// One line (without its line end): the keyword line it holds, or nothing for a blank or
// comment line. Only the first kLongestLine characters of a longer line count.
std::optional<KeywordLine> ParseConfigLine(std::string_view line);

// A numeric value as the kit reads one: characters before the first digit are skipped and the
// decimal number that follows is taken (saturating). Nothing without a digit.
std::optional<long> KitNumber(std::string_view value);

// What is odd about a numeric value that KitNumber reads, for the sysop: "is no number",
// "is negative", "has more than a number"; empty for a plain decimal number.
std::string NumberOddity(std::string_view value);

}  // namespace doorkit::config
