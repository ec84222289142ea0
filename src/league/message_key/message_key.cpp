/*
 * Spells a 32-byte tag as 64 characters, two to a byte with leading zeros kept.
 */
#include "league/message_key/message_key.h"

#include <cstdio>

namespace league {

std::string TagHex(const MessageTag& tag) {
  std::string out;
  char digits[3];
  for (const unsigned char byte : tag) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    out += digits;
  }
  return out;
}

}  // namespace league
