/*
 * Parses the league's settings and checks them, giving either a complete configuration or one
 * error message. A Reader takes the keyword lines one after another, checking names, addresses and
 * numbers as they come. CheckComplete then looks at what only the whole text can show: missing
 * settings, and the rules for keys and members that differ between the hub and a member. The first
 * error found is the one reported, and no partly read settings reach the caller.
 */
#include "league/league_config.h"

#include <charconv>

#include "doorkit/keyword_lines.h"
#include "standings/league_table.h"

namespace league {
namespace {

constexpr std::size_t kMostName = 40;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct Reader {
  std::string_view fileName;
  LeagueConfig config;
  bool seenBoard = false, seenHub = false;
  std::string error;

  void Fail(std::string_view keyword, std::string_view why) {
    // Reading goes on after an error, but the first message stays, so the report names the
    // earliest bad line even if later ones fail because of it.
    if (error.empty()) error = std::string(fileName) + ": " + std::string(keyword) + ": " + std::string(why);
  }

  void Name(std::string& into, std::string_view keyword, std::string_view value) {
    if (!standings::IsShowableText(value, kMostName)) Fail(keyword, "a name of 1 to 40 characters is needed");
    into = value;
  }

  void Address(FtnAddress& into, bool& seen, std::string_view keyword, std::string_view value) {
    const auto address = ParseAddress(value);
    if (!address) return Fail(keyword, "not an address of the form zone:net/node[.point]");
    into = *address;
    seen = true;
  }

  void AddMember(std::string_view value) {
    const std::size_t space = value.find_first_of(" \t");
    const auto address = ParseAddress(value.substr(0, space));
    if (!address) return Fail("Member", "the line starts with no address of the form zone:net/node[.point]");
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trimmed(value.substr(space));
    // The last word is the key, so a key holds no blanks while a board name may: "2:250/10 The
    // Attic" gives the name "The" and the key "Attic". A single word is taken as the name, with no
    // key.
    const std::size_t last = rest.find_last_of(" \t");
    Member member{*address, std::string(rest), ""};
    if (last != std::string_view::npos) {
      member.boardName = Trimmed(rest.substr(0, last));
      member.key = rest.substr(last + 1);
    }
    if (!standings::IsShowableText(member.boardName, kMostName))
      return Fail("Member", AddressText(*address) + ": a board name of 1 to 40 characters and a key are needed");
    for (const Member& other : config.members) {
      if (other.address == member.address) return Fail("Member", AddressText(*address) + " is listed twice");
      // Both boards' score files for a month would get the same name in the hub's store, and one
      // would overwrite the other.
      if (BoardFileStem(other.address) == BoardFileStem(member.address))
        return Fail("Member", AddressText(*address) + " and " + AddressText(other.address) +
                                  " would share file names: give one of them another address");
    }
    config.members.push_back(std::move(member));
  }

  void Take(const DoorKeywordLine& line) {
    const std::string_view k = line.keyword, v = line.value;
    if (k == "LEAGUENAME") Name(config.leagueName, "LeagueName", v);
    else if (k == "BOARDNAME") Name(config.boardName, "BoardName", v);
    else if (k == "BOARDADDRESS") Address(config.board, seenBoard, "BoardAddress", v);
    else if (k == "HUBADDRESS") Address(config.hub, seenHub, "HubAddress", v);
    else if (k == "OUTBOUND") config.outbound = v;
    else if (k == "INBOUND") config.inbound = v;
    else if (k == "HUBKEY") config.hubKey = v;
    else if (k == "MEMBER") AddMember(v);
    else if (k == "ANSIBULLETIN") config.ansiBulletin = v;
    else if (k == "ASCIIBULLETIN") config.asciiBulletin = v;
    else if (k == "HTMLBULLETIN") config.htmlBulletin = v;
    else if (k == "JSONBULLETIN") config.jsonBulletin = v;
    else if (k == "GRACEDAYS") {
      int days = -1;
      // The number has to fill the whole value: "3 days" stops at the blank and is refused. The
      // limit of 28 keeps the day after the grace days, at most 29, a two-digit number in the
      // hub's date comparison.
      const auto [end, failed] = std::from_chars(v.data(), v.data() + v.size(), days);
      if (failed != std::errc{} || end != v.data() + v.size() || days < 0 || days > 28)
        return Fail("GraceDays", "a number of days from 0 to 28 is needed");
      config.graceDays = days;
    } else {
      Fail(line.keyword, "no such keyword");
    }
  }

  void CheckComplete() {
    if (config.leagueName.empty()) Fail("LeagueName", "missing");
    if (config.boardName.empty()) Fail("BoardName", "missing");
    if (!seenBoard) Fail("BoardAddress", "missing");
    if (!seenHub) Fail("HubAddress", "missing");
    if (config.outbound.empty()) Fail("Outbound", "missing: the mailer's outbound folder for the hub's zone");
    if (config.inbound.empty()) Fail("Inbound", "missing: the mailer's secure inbound folder");
    // Without both addresses, board and hub would keep their equal default 0:0/0 and look like a
    // hub, so the rules that depend on IsHub wait until nothing is missing.
    if (!error.empty()) return;
    if (config.IsHub()) {
      // The hub's own board plays without a key: all after its address is the board's name.
      for (Member& m : config.members)
        if (m.address == config.board && !m.key.empty()) {
          // Puts back what AddMember split off: "The" and "Attic" become "The Attic" again. The
          // key left empty makes the hub refuse inbound files sent in its own board's name.
          m.boardName += " " + m.key;
          m.key.clear();
        }
      if (config.members.empty()) Fail("Member", "the hub lists no member");
      for (const Member& m : config.members)
        if (!(m.address == config.board) && m.key.size() < kShortestKey)
          Fail("Member", AddressText(m.address) + ": the key must have at least 16 characters");
    } else {
      if (config.hubKey.size() < kShortestKey) Fail("HubKey", "missing or shorter than 16 characters");
      if (!config.members.empty()) Fail("Member", "only the hub lists members (BoardAddress is not HubAddress)");
    }
  }
};

}  // namespace

// The pointer leads into `members` and is good until that list changes; null means no such member.
const Member* LeagueConfig::FindMember(const FtnAddress& address) const {
  for (const Member& m : members)
    if (m.address == address) return &m;
  return nullptr;
}

ConfigResult ReadLeagueConfig(std::string_view text, std::string_view fileName) {
  Reader reader;
  reader.fileName = fileName;
  DoorForEachKeywordLine(text, [&](const DoorKeywordLine& line) { reader.Take(line); });
  reader.CheckComplete();
  if (!reader.error.empty()) return {std::nullopt, reader.error};
  return {std::move(reader.config), {}};
}

}  // namespace league
