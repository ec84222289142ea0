#pragma once
// Reading the fields of text drop files as BBS packages write them: lines split on LF with a
// CR dropped, numbers read leniently, names put together from their parts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/ascii_text.h"

namespace doorkit::dropfile {

// The lines of a text file: split on LF, a CR at the end of a line dropped, a missing final
// line end accepted. Blank lines are kept, since they stand for unknown fields.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string_view Trim(std::string_view text);

// The number at the start of a field: spaces skipped, an optional sign, then digits; a
// fraction after them is ignored. Values beyond the range saturate. Nothing when no digits.
std::optional<std::int64_t> LeadingNumber(std::string_view field);

// The first number found anywhere in the field ("COM2:" gives 2, "38400 BAUD,N,8,1" 38400).
std::optional<std::int64_t> FirstNumber(std::string_view field);

// "1", "T", "TRUE", "Y", "YES" (case ignored) and any positive number are yes.
bool IsYes(std::string_view field);

// A name from two parts, with a second half that repeats the first dropped: some writers put
// the whole name on both lines ("Dice Roller" / "Dice Roller") or write it twice on one.
std::string JoinName(std::string_view first, std::string_view last);

// a * b and a + b, held at the limits of the range instead of overflowing.
std::int64_t SaturatingProduct(std::int64_t a, std::int64_t b);
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b);

// Time left given as "hh:mm:ss", "mm:ss" or a plain number of `unitSeconds`.
std::optional<std::int64_t> DurationSeconds(std::string_view field, std::int64_t unitSeconds);

}  // namespace doorkit::dropfile
