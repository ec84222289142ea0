/*
 * Computes and compares tags with libsodium, feeding the key first, then the message, into one
 * running state.
 */
#include <sodium.h>

#include "league/message_key/message_key.h"

namespace league {

std::optional<MessageTag> HmacSha256(std::string_view key, std::string_view message) {
  // A repeated sodium_init returns 1, so only a negative result is a failure.
  if (sodium_init() < 0) return std::nullopt;
  crypto_auth_hmacsha256_state state;
  MessageTag tag{};
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  crypto_auth_hmacsha256_final(&state, tag.data());
  // The state is derived from the key, so it is wiped from the stack.
  sodium_memzero(&state, sizeof state);
  return tag;
}

bool TagsEqual(const MessageTag& a, const MessageTag& b) { return sodium_memcmp(a.data(), b.data(), a.size()) == 0; }

}  // namespace league
