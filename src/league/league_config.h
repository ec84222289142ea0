#pragma once
// LEAGUE.CFG, the league's settings in the game's folder: keyword lines in the style of the
// game's configuration file (a ";" starts a comment, keywords in any case).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"

namespace league {

constexpr const char* kLeagueConfigFile = "LEAGUE.CFG";
constexpr std::size_t kShortestKey = 16;

struct Member {
  FtnAddress address;
  std::string boardName;
  std::string key;  // shared with that board; empty for the hub's own board
};

struct LeagueConfig {
  std::string leagueName;  // LeagueName
  std::string boardName;   // BoardName
  FtnAddress board;        // BoardAddress
  FtnAddress hub;          // HubAddress
  std::string outbound;    // Outbound: the mailer's outbound folder for the hub's zone
  std::string inbound;     // Inbound: the mailer's secure inbound
  std::string hubKey;      // HubKey, at a member
  std::vector<Member> members;  // Member lines, at the hub
  int graceDays = 3;       // GraceDays, at the hub
  std::string ansiBulletin, asciiBulletin, htmlBulletin, jsonBulletin;  // optional paths

  bool IsHub() const { return board == hub; }
  const Member* FindMember(const FtnAddress& address) const;
};

struct ConfigResult {
  std::optional<LeagueConfig> config;
  std::string error;  // "LEAGUE.CFG: BoardAddress: ..." when config is empty
};

// The settings of the file's text; `fileName` names the file in the messages.
ConfigResult ReadLeagueConfig(std::string_view text, std::string_view fileName);

}  // namespace league
