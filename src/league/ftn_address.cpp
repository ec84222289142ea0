/*
 * Converts addresses of the form zone:net/node, with an optional .point, between text and numbers,
 * and derives a file name stem from them. The stem is hashed from AddressText's output, so
 * 01:2/3.0 and 1:2/3, once parsed, give the same one.
 */
#include "league/ftn_address.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace league {
namespace {

constexpr int kMostPart = 32767;

// A decimal number of 1-5 digits within 0-32767, all of `text`.
std::optional<int> Part(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing characters, as in 12a.
  if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > kMostPart) return std::nullopt;
  return value;
}

}  // namespace

std::optional<FtnAddress> ParseAddress(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::size_t slash = text.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return std::nullopt;
  // Searched from the slash on; an earlier dot stays in the zone or net and makes Part fail.
  const std::size_t dot = text.find('.', slash);
  const auto zone = Part(text.substr(0, colon));
  const auto net = Part(text.substr(colon + 1, slash - colon - 1));
  const auto node = Part(text.substr(slash + 1, dot == std::string_view::npos ? std::string_view::npos : dot - slash - 1));
  // A missing point counts as 0, but a dot with nothing after it is refused.
  const auto point = dot == std::string_view::npos ? std::optional<int>(0) : Part(text.substr(dot + 1));
  if (!zone || !net || !node || !point || *zone == 0) return std::nullopt;
  return FtnAddress{*zone, *net, *node, *point};
}

std::string AddressText(const FtnAddress& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" + std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

// Changing the format of AddressText would change the stems too. Different addresses can share a
// stem, as 32 bits cannot tell all of them apart.
std::string BoardFileStem(const FtnAddress& address) {
  // FNV-1a over the address's text: stable on every platform and every run.
  std::uint32_t hash = 2166136261u;
  for (const char c : AddressText(address)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char stem[16];
  std::snprintf(stem, sizeof stem, "%08X", static_cast<unsigned>(hash));
  return stem;
}

}  // namespace league
