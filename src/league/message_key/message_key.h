#pragma once
// Keyed message authentication, HMAC-SHA-256, from the system's well-kept cryptography (never
// code of our own): libsodium on POSIX systems, the CryptoAPI on Windows. A library of its own
// (league_message_key), with which the league signs its files.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace league {

using MessageTag = std::array<unsigned char, 32>;

// The HMAC-SHA-256 of `message` under `key` (any length); nothing when the system's
// cryptography cannot be started.
std::optional<MessageTag> HmacSha256(std::string_view key, std::string_view message);

// The tag in lower-case hexadecimal digits, as the league's files carry it.
std::string TagHex(const MessageTag& tag);

// Whether two tags are equal, in a time that does not depend on where they differ.
bool TagsEqual(const MessageTag& a, const MessageTag& b);

}  // namespace league
