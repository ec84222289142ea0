#pragma once
// FTN addresses, zone:net/node[.point], as the league's configuration and files give them.
#include <optional>
#include <string>
#include <string_view>

namespace league {

struct FtnAddress {
  int zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const FtnAddress&) const = default;
};

// "2:250/10" or "2:250/10.3"; each part a decimal number (zone 1-32767, net and node 0-32767,
// point 0-32767). Nothing for anything else.
std::optional<FtnAddress> ParseAddress(std::string_view text);
// The address as written, ".point" only for a point.
std::string AddressText(const FtnAddress& address);

// Eight characters naming the league's files of one board, safe on DOS-era mailers: the
// address's hash in hex digits. Different addresses may share one, which the hub's member list
// refuses.
std::string BoardFileStem(const FtnAddress& address);

}  // namespace league
