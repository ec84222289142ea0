/*
 * Turns player records into their fixed 65-byte form and back, and interprets the dates and names
 * held in them. Encoding and decoding share one set of field offsets, so a layout change must
 * reach both together. The scans instead test names on the raw bytes and decode a record only once
 * it matches.
 */
#include "standings/player_record.h"

#include <cstdio>

#include "common/record_codec.h"
#include "config/game_settings.h"
#include "doorkit/ascii_text.h"
#include "doorkit/door.h"

namespace standings {
namespace {
constexpr std::size_t kNameOffset = 0, kNameWidth = 40;
constexpr std::size_t kDateOffset = 40, kDateWidth = 15;
constexpr std::size_t kMoneyOffset = 55, kGamesLeftOffset = 59, kBetsLostOffset = 61, kBetsWonOffset = 63;
// Each field starts where the one before ends, and the last ends the record.
static_assert(kNameOffset + kNameWidth == kDateOffset && kDateOffset + kDateWidth == kMoneyOffset &&
              kMoneyOffset + 4 == kGamesLeftOffset && kGamesLeftOffset + 2 == kBetsLostOffset &&
              kBetsLostOffset + 2 == kBetsWonOffset && kBetsWonOffset + 2 == kPlayerRecordSize);
// MoneyOf and RecordNameMatches (in the header) read their fields by themselves.
static_assert(kMoneyOffset == 55 && kNameOffset == 0 && kNameWidth == 40);
}  // namespace

// Bytes start as zeros; RecordNameMatches relies on a zero following any name shorter than 40
// characters.
PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record) {
  PlayerRecordBytes bytes{};
  common::PutText(bytes, kNameOffset, kNameWidth, record.playerName.view());
  common::PutText(bytes, kDateOffset, kDateWidth, record.lastPlayDate.view());
  common::PutInt32(bytes, kMoneyOffset, record.totalMoney);
  common::PutInt16(bytes, kGamesLeftOffset, record.gamesLeft);
  common::PutInt16(bytes, kBetsLostOffset, record.betsLost);
  common::PutInt16(bytes, kBetsWonOffset, record.betsWon);
  return bytes;
}

PlayerRecord DecodePlayerRecord(const PlayerRecordBytes& bytes) {
  PlayerRecord record;
  record.playerName = common::GetText(bytes, kNameOffset, kNameWidth);
  record.lastPlayDate = common::GetText(bytes, kDateOffset, kDateWidth);
  record.totalMoney = common::GetInt32(bytes, kMoneyOffset);
  record.gamesLeft = common::GetInt16(bytes, kGamesLeftOffset);
  record.betsLost = common::GetInt16(bytes, kBetsLostOffset);
  record.betsWon = common::GetInt16(bytes, kBetsWonOffset);
  return record;
}

// The pointer must have a whole record's 65 bytes behind it, since the span covers them all.
std::string_view NameOf(const unsigned char* record) {
  return common::GetText(std::span(record, kPlayerRecordSize), kNameOffset, kNameWidth);
}


// Space padding keeps the day at offset 3, where DayOf looks for it.
std::string DateString(const std::tm& date) {
  char text[40];
  std::snprintf(text, sizeof text, "%2d-%2d-%2d", date.tm_mon + 1, date.tm_mday, date.tm_year + 1900);
  return text;
}

std::string TodayString() {
  doorkit::Clock& clock = DoorClock();
  return DateString(clock.ToLocal(clock.Now()));
}

namespace {
// Stops at the first unreadable character and keeps what it has: " 5" gives 5, "1x" gives 1, "x1"
// or a date too short gives 0.
int TwoDigits(std::string_view date, std::size_t at) {
  int value = 0;
  bool digits = false;
  for (std::size_t i = at; i < at + 2 && i < date.size(); ++i) {
    const char c = date[i];
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return value;
}
}  // namespace

int DayOf(std::string_view date) { return TwoDigits(date, 3); }

// The view points into the caller's text, which must outlive it.
std::string_view MonthOf(std::string_view date) { return date.substr(0, 2); }

bool NamesMatch(std::string_view a, std::string_view b) { return doorkit::EqualsIgnoringCase(a, b); }

// For a shorter name only its own length is compared, so the caller must already have checked the
// zero behind it: alone, "ANN" would match a stored "ANNA".
bool RecordNameMatchesWhole(const unsigned char* record, std::string_view name) {
  if (name.size() >= kNameWidth) return NamesMatch(NameOf(record), name);
  return NamesMatch(std::string_view(reinterpret_cast<const char*>(record), name.size()), name);
}

}  // namespace standings
