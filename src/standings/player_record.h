#pragma once
// CB-USER.DAT's record, byte for byte, and the texts kept in it: dates and player names.
#include <array>
#include <ctime>
#include <string>
#include <string_view>

#include "standings/standings.h"

namespace standings {

constexpr const char* kPlayerFileName = "CB-USER.DAT";
constexpr std::size_t kPlayerRecordSize = 65;
using PlayerRecordBytes = std::array<unsigned char, kPlayerRecordSize>;

// Field by field, little-endian: name (40), date (15), money (4), games left, bets lost and
// bets won (2 each). Text fields are zero-filled after their text.
PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record);
// A text field without its zero is read to the end of the field, up to its capacity.
PlayerRecord DecodePlayerRecord(const PlayerRecordBytes& bytes);

// Single fields of a record's bytes, for scans that need no more.
std::string_view NameOf(const unsigned char* record);
// Inline: the standings pass reads it from every record.
inline int32_t MoneyOf(const unsigned char* record) {
  constexpr std::size_t kMoneyAt = 55;  // the field's offset, checked beside the others
  const uint32_t bits = uint32_t{record[kMoneyAt]} | uint32_t{record[kMoneyAt + 1]} << 8 |
                        uint32_t{record[kMoneyAt + 2]} << 16 | uint32_t{record[kMoneyAt + 3]} << 24;
  return static_cast<int32_t>(bits);
}

// "%2d-%2d-%2d" of the month, the day and the full year: " 1- 5-2027".
std::string DateString(const std::tm& date);
// Today's date string, from the kit's clock.
std::string TodayString();
// Characters 4-5 of a date string, the day, read as a decimal number; a
// leading space is allowed, anything unreadable gives 0.
int DayOf(std::string_view date);
// The first two characters of a date string as they stand: its month, "%2d".
std::string_view MonthOf(std::string_view date);

// Two names match when they are equal over their whole length after folding a-z to A-Z.
bool NamesMatch(std::string_view a, std::string_view b);
// Whether a record's name matches `name` (NamesMatch; `name` holds no zero byte), looking at no
// more of the record than it must: the scans of big files ask it of every record. A name that
// fits the field ends with the zero right after it, and most records differ there.
bool RecordNameMatchesWhole(const unsigned char* record, std::string_view name);
inline bool RecordNameMatches(const unsigned char* record, std::string_view name) {
  constexpr std::size_t kNameField = 40;
  if (name.size() < kNameField && record[name.size()] != 0) return false;
  return RecordNameMatchesWhole(record, name);
}

}  // namespace standings
