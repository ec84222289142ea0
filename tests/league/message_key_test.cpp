// HMAC-SHA-256 of the system's cryptography against the published test vectors (RFC 4231).
#include <gtest/gtest.h>

#include <string>

#include "league/message_key/message_key.h"

namespace {

struct Vector {
  const char* name;
  std::string key, data, mac;
};

TEST(MessageKey, MatchesTheRfc4231Vectors) {
  const Vector vectors[] = {
      {"case 1", std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"case 2", "Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"case 3", std::string(20, '\xaa'), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      // A key longer than the hash's block, which HMAC hashes first.
      {"case 6", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Vector& v : vectors) {
    // The result is optional, so the ASSERT has to come before it is dereferenced.
    const auto tag = league::HmacSha256(v.key, v.data);
    ASSERT_TRUE(tag) << v.name;
    // TagHex must give lower-case digits, two for each of the 32 bytes, because the expected
    // strings are compared as text.
    EXPECT_EQ(league::TagHex(*tag), v.mac) << v.name;
  }
}

TEST(MessageKey, TagsCompareWhole) {
  const auto a = league::HmacSha256("key", "message");
  ASSERT_TRUE(a);
  league::MessageTag b = *a;
  EXPECT_TRUE(league::TagsEqual(*a, b));
  // Flips the lowest bit of the last byte, index 31 of 32. A comparison that stopped early or left
  // out the end would still call the two tags equal.
  b[31] ^= 1;
  EXPECT_FALSE(league::TagsEqual(*a, b));
}

}  // namespace
