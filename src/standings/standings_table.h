#pragma once
// The month's ranking: ten places by money, kept in order by sorting after each addition,
// and an eleventh where the next entry goes first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/shared_file.h"
#include "doorkit/fixed_text.h"
#include "standings/standings.h"

namespace standings {

constexpr int kPlaces = 11;

// Each place is "%10lu%-30s" of the money and the name cut to 30 characters, or empty.
struct StandingsTable {
  std::array<FixedText<40>, kPlaces> places;
};

// Puts the entry into place 11 and sorts the places by money, highest first; among equal
// amounts the entries already there stay ahead, and an empty place comes after any player.
// Control characters in the name are shown as a harmless substitute.
void AddStanding(StandingsTable& table, uint32_t money, std::string_view name);

// The 47 characters of place `place` (1 to 11): the name part, 7 spaces and the money part;
// 7 spaces for an empty place.
std::string StandingLine(const StandingsTable& table, int place);

// A fresh table of the player records from the file's current position (a record's start) to
// its end; with `countZeroMoney` false, players with no money are left out. `lastRecord`, if
// given, ends up holding the last record read, as it stood when none was read.
StandingsTable BuildStandings(common::SharedFile& file, bool countZeroMoney, PlayerRecord* lastRecord = nullptr);

// A name as other callers may see it: each control character (below 32, and 127) becomes "?",
// so that no name sends codes to a terminal.
std::string ShownName(std::string_view name);

}  // namespace standings
