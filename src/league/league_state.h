#pragma once
// What cbleague keeps between its runs (league/STATE in the game's folder): the sequence
// numbers it used and accepted, what it last sent and received, and the hub's closed months.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"

namespace league {

// The newest file accepted from one sender: a file of a lower or equal sequence is a replay.
struct SenderMark {
  FtnAddress from;
  std::uint64_t sequence = 0;
  std::string month;  // the newest month that sender has sent
};

struct LeagueState {
  std::uint64_t sequence = 0;  // the last sequence number this board wrote
  std::string sentWhen, sentMonth, sentFile;
  std::size_t sentPlayers = 0;
  std::string receivedWhen, installedMonth;
  std::uint64_t installedSequence = 0;
  std::vector<SenderMark> newest;
  std::vector<std::string> closed;  // at the hub: months whose final standings went out

  SenderMark* MarkOf(const FtnAddress& from);
  bool IsClosed(std::string_view month) const;
};

std::string StateText(const LeagueState& state);
// A damaged line is skipped: the state then holds what it could read.
LeagueState ReadState(std::string_view text);

}  // namespace league
