#include "standings/standings_table.h"

#include <algorithm>
#include <cstdio>

#include "standings/player_reader.h"

namespace standings {
namespace {

constexpr std::size_t kMoneyWidth = 10, kNameWidth = 30;

// Characters 1-10 of a place read as a decimal number; an empty place reads 0.
uint64_t SortKey(const FixedText<40>& place) {
  uint64_t money = 0;
  for (const char c : place.view().substr(0, kMoneyWidth))
    if (c >= '0' && c <= '9') money = money * 10 + static_cast<uint64_t>(c - '0');
  return money;
}

bool Ahead(const FixedText<40>& a, const FixedText<40>& b) {
  const uint64_t moneyA = SortKey(a), moneyB = SortKey(b);
  if (moneyA != moneyB) return moneyA > moneyB;
  return !a.empty() && b.empty();
}



}  // namespace

std::string ShownName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

void AddStanding(StandingsTable& table, uint32_t money, std::string_view name) {
  char entry[64];
  const std::string shown = ShownName(name.substr(0, kNameWidth));
  std::snprintf(entry, sizeof entry, "%10lu%-30s", static_cast<unsigned long>(money), shown.c_str());
  table.places[kPlaces - 1] = entry;
  std::stable_sort(table.places.begin(), table.places.end(), Ahead);
}

std::string StandingLine(const StandingsTable& table, int place) {
  const std::string_view entry = table.places[static_cast<std::size_t>(place - 1)].view();
  if (entry.empty()) return std::string(7, ' ');
  return std::string(entry.substr(kMoneyWidth)) + std::string(7, ' ') + std::string(entry.substr(0, kMoneyWidth));
}

StandingsTable BuildStandings(common::SharedFile& file, bool countZeroMoney, PlayerRecord* lastRecord) {
  StandingsTable table;
  PlayerReader reader(file);
  // An entry can change places 1-10 only if it would stand ahead of place 10: more money than
  // its player, or any money (0 too) while the place is empty. Kept as a number, not read back
  // from the place's text for every record.
  bool tenthEmpty = true;
  uint64_t tenthMoney = 0;
  while (const unsigned char* record = reader.NextBytes()) {
    const auto money = static_cast<uint32_t>(MoneyOf(record));
    if ((money == 0 && !countZeroMoney) || (!tenthEmpty && money <= tenthMoney)) continue;
    AddStanding(table, money, NameOf(record));
    const FixedText<40>& tenth = table.places[kPlaces - 2];
    tenthEmpty = tenth.empty();
    tenthMoney = SortKey(tenth);
  }
  if (lastRecord != nullptr && reader.LastIndex() >= 0) {
    if (const unsigned char* last = reader.LastBytes()) {
      PlayerRecordBytes bytes;
      std::copy_n(last, kPlayerRecordSize, bytes.begin());
      *lastRecord = DecodePlayerRecord(bytes);
    }
  }
  return table;
}

}  // namespace standings
