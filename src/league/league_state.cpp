/*
 * Turns the state kept between runs into lines of a key word and space-separated values, and reads
 * such lines back. StateText and ReadState are a pair: both must use the same key words and the
 * same order of fields, or a value is lost at the next run. A caller reads the state, changes it
 * in memory, in place through MarkOf where a sender has a mark already, and writes the whole text
 * anew.
 */
#include "league/league_state.h"

#include <algorithm>
#include <charconv>

#include "standings/league_table.h"

namespace league {
namespace {

// Text that does not begin with a digit, or a number too large for 64 bits, gives 0, since
// std::from_chars then leaves the value alone.
std::uint64_t Number(std::string_view text) {
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The words of a value, split at single spaces; the last field takes the rest.
std::vector<std::string_view> Fields(std::string_view value, std::size_t count) {
  // With a count of 3, "a b c d" gives "a", "b" and "c d"; missing words become empty views, so a
  // caller may index every field it asked for.
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t space = value.find(' ');
    if (space == std::string_view::npos) break;
    fields.push_back(value.substr(0, space));
    value.remove_prefix(space + 1);
  }
  fields.push_back(value);
  fields.resize(count);
  return fields;
}

}  // namespace

// The pointer leads into `newest`, so adding a mark there may leave it dangling.
SenderMark* LeagueState::MarkOf(const FtnAddress& from) {
  for (SenderMark& mark : newest)
    if (mark.from == from) return &mark;
  return nullptr;
}

bool LeagueState::IsClosed(std::string_view month) const {
  return std::find(closed.begin(), closed.end(), month) != closed.end();
}

std::string StateText(const LeagueState& s) {
  std::string out = "Sequence " + std::to_string(s.sequence) + "\n";
  if (!s.sentWhen.empty())
    out += "Sent " + s.sentWhen.substr(0, 10) + "T" + s.sentWhen.substr(11) + " " + s.sentMonth + " " +
           std::to_string(s.sentPlayers) + " " + s.sentFile + "\n";
  if (!s.receivedWhen.empty())
    out += "Installed " + s.receivedWhen.substr(0, 10) + "T" + s.receivedWhen.substr(11) + " " + s.installedMonth + " " +
           std::to_string(s.installedSequence) + "\n";
  for (const SenderMark& m : s.newest)
    out += "Newest " + AddressText(m.from) + " " + std::to_string(m.sequence) + " " + m.month + "\n";
  for (const std::string& month : s.closed) out += "Closed " + month + "\n";
  return out;
}

LeagueState ReadState(std::string_view text) {
  LeagueState s;
  // StateText writes a time as 2026-12-24T23:00:00, because a space would end the field; this puts
  // the space back.
  const auto when = [](std::string_view stamp) {
    std::string t(stamp);
    if (t.size() == 19 && t[10] == 'T') t[10] = ' ';
    return t;
  };
  standings::ForEachFieldLine(text, [&](std::string_view k, std::string_view v) {
    if (k == "Sequence") {
      s.sequence = Number(v);
    } else if (k == "Sent") {
      const auto f = Fields(v, 4);
      s.sentWhen = when(f[0]);
      s.sentMonth = f[1];
      s.sentPlayers = Number(f[2]);
      s.sentFile = f[3];
    } else if (k == "Installed") {
      const auto f = Fields(v, 3);
      s.receivedWhen = when(f[0]);
      s.installedMonth = f[1];
      s.installedSequence = Number(f[2]);
    } else if (k == "Newest") {
      const auto f = Fields(v, 3);
      if (const auto from = ParseAddress(f[0])) s.newest.push_back({*from, Number(f[1]), std::string(f[2])});
    } else if (k == "Closed") {
      s.closed.emplace_back(v);
    }
  });
  return s;
}

}  // namespace league
