// Any bytes at all, from the caller or the keyboard, pass the decoders without harm: no crash,
// nothing held back for good, and never more keys out than bytes in.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "doorkit/input/caller_input_filter.h"
#include "doorkit/input/local_key_decoder.h"
#include "doorkit/line/telnet_codec.h"

namespace doorkit {
namespace {

TEST(LineGarbage, RandomBytesPassEveryDecoder) {
  std::mt19937 random(20260101);
  // Bytes the decoders care about come often, so that broken sequences of every kind occur.
  const unsigned char interesting[] = {0x1B, '[', 'O', ';', '1', '2', 'R', 'c', '?', '~', 0xFF, 0xFA, 0xF0,
                                       0xFB, 0xFD, '\r', 0, '\n', 0x7F, 0xC3, 0xE2, 0x94, 'I', 'P', 'S'};
  std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(sizeof interesting) - 1);
  std::uniform_int_distribution<int> any(0, 255);

  TelnetCodec telnet;
  CallerInputFilter caller;
  caller.ExpectRipReply();
  LocalKeyDecoder local;
  local.set_utf8(true);
  std::size_t bytesIn = 0;
  std::size_t callerKeys = 0;
  std::size_t localKeys = 0;
  std::string data;
  std::string replies;
  for (int round = 0; round < 2000; ++round) {
    std::string chunk;
    for (int i = 0; i < 64; ++i) {
      const int p = pick(random);
      chunk.push_back(static_cast<char>(p < static_cast<int>(sizeof interesting) ? interesting[p] : any(random)));
    }
    bytesIn += chunk.size();
    data.clear();
    telnet.Decode({reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()}, data, replies);
    ASSERT_LE(data.size(), chunk.size());
    const std::int64_t now = round * 7;
    for (char c : data) callerKeys += caller.Feed(static_cast<unsigned char>(c), now).size();
    for (char c : chunk) localKeys += local.Feed(static_cast<unsigned char>(c), now).size();
  }
  callerKeys += caller.Expire(1'000'000).size();
  localKeys += local.Expire(1'000'000).size();
  EXPECT_EQ(caller.MsUntilExpiry(1'000'000), -1);  // nothing held back for good
  EXPECT_EQ(local.MsUntilExpiry(1'000'000), -1);
  EXPECT_LE(callerKeys, bytesIn);
  EXPECT_LE(localKeys, bytesIn);
  EXPECT_GT(callerKeys, 0U);
  EXPECT_LE(replies.size(), bytesIn);  // one answer at most for each three bytes of request
}

}  // namespace
}  // namespace doorkit
