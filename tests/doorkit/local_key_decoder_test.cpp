/*
 * Checks how bytes from the local keyboard become door keys: escape sequences, Alt with a letter,
 * and text in CP437 or UTF-8. Bytes go in one at a time with a time in milliseconds, and the
 * decoder holds back those that may still begin a longer sequence. Held bytes come out when a
 * later byte settles them or when Expire is called after the gap. The helpers collect the keys of
 * both ways; the last test drives the times itself.
 */
#include "doorkit/input/local_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace doorkit {
namespace {

// All the bytes arrive at the same moment, and nothing is expired here, so the decoder may still
// hold a beginning that the next call continues.
std::vector<DoorKey> Decode(LocalKeyDecoder& decoder, std::string_view bytes, std::int64_t atMs = 0) {
  std::vector<DoorKey> keys;
  for (char c : bytes)
    for (DoorKey key : decoder.Feed(static_cast<unsigned char>(c), atMs)) keys.push_back(key);
  return keys;
}

std::vector<DoorKey> DecodeAll(std::string_view bytes, bool utf8 = false) {
  LocalKeyDecoder decoder;
  decoder.set_utf8(utf8);
  std::vector<DoorKey> keys = Decode(decoder, bytes);
  // The bytes came at 0 ms, so by 10 seconds a held ESC is given up as a key. Without this step
  // the lone ESC case would yield nothing.
  for (DoorKey key : decoder.Expire(10'000)) keys.push_back(key);
  return keys;
}

struct SequenceCase {
  const char* bytes;
  std::vector<DoorKey> keys;
};

TEST(LocalKeyDecoder, DecodesWhatTerminalsSend) {
  using namespace doorkey;
  // Modifiers are dropped: ESC [1;5C is plain Right. Alt goes with letters only, so ESC and 1 stay
  // two keys. ESC O could begin a function key and becomes Alt+O only on expiry.
  const SequenceCase cases[] = {
      {"\x1b[A", {kUp}},          {"\x1b[B", {kDown}},        {"\x1b[C", {kRight}},
      {"\x1b[D", {kLeft}},        {"\x1bOA", {kUp}},          {"\x1b[H", {kHome}},
      {"\x1b[F", {kEnd}},         {"\x1bOH", {kHome}},        {"\x1bOF", {kEnd}},
      {"\x1b[1~", {kHome}},       {"\x1b[4~", {kEnd}},        {"\x1b[7~", {kHome}},
      {"\x1b[2~", {kInsert}},     {"\x1b[3~", {kDelete}},     {"\x1b[5~", {kPageUp}},
      {"\x1b[6~", {kPageDown}},   {"\x1bOP", {Function(1)}},  {"\x1bOS", {Function(4)}},
      {"\x1b[[A", {Function(1)}}, {"\x1b[[E", {Function(5)}}, {"\x1b[11~", {Function(1)}},
      {"\x1b[15~", {Function(5)}}, {"\x1b[17~", {Function(6)}}, {"\x1b[21~", {Function(10)}},
      {"\x1b[23~", {Function(11)}}, {"\x1b[24~", {Function(12)}},
      {"\x1b[1;5C", {kRight}},    {"\x1b[3;2~", {kDelete}},   {"\x1b[1;2P", {Function(1)}},
      {"\x1b[Z", {kTab}},
      {"\x1b" "c", {Alt('C')}},   {"\x1bJ", {Alt('J')}},      {"\x1bh", {Alt('H')}},
      {"\x7f", {kBackspace}},     {"\b", {kBackspace}},       {"\r", {kEnter}},
      {"\x1b", {kEscape}},        {"\x1b\x1b[A", {kEscape, kUp}},
      {"\x1b" "1", {kEscape, '1'}},
      {"a\x1b[Bb", {'a', kDown, 'b'}},
      // Unknown and broken sequences vanish without eating what follows.
      {"\x1b[99~x", {'x'}},
      {"\x1b[200~x", {'x'}},
      {"\x1b[4444444444444~x", {'x'}},
      {"\x1b[1;2;3;4;5;6;7;8;9;10~x", {'x'}},
      {"\x1b[12\ry", {kEnter, 'y'}},
      {"\x1bO", {Alt('O')}},
      {"\x82\xc4", {0x82, 0xC4}},  // a CP437 terminal's bytes stand as they are
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
}

TEST(LocalKeyDecoder, TurnsUtf8TextIntoCp437) {
  EXPECT_EQ(DecodeAll("\xc3\xa9", true), (std::vector<DoorKey>{0x82}));      // é
  EXPECT_EQ(DecodeAll("\xe2\x94\x80", true), (std::vector<DoorKey>{0xC4}));  // ─
  EXPECT_EQ(DecodeAll("\xe2\x82\xacx", true), (std::vector<DoorKey>{'?', 'x'}));  // € is not in CP437
  EXPECT_EQ(DecodeAll("\xc3\x1b[A", true), (std::vector<DoorKey>{doorkey::kUp}));  // cut off by an arrow
  EXPECT_EQ(DecodeAll("\xa9\xc3z", true), (std::vector<DoorKey>{'z'}));      // stray and cut-off bytes
}

// With a gap of 100 ms, 60 remain at 40 ms; 99 is still too early and 100 releases the key. -1
// means that nothing is held.
TEST(LocalKeyDecoder, LoneEscapeCountsOnlyAfterTheGap) {
  LocalKeyDecoder decoder(100);
  EXPECT_TRUE(Decode(decoder, "\x1b", 0).empty());
  EXPECT_EQ(decoder.MsUntilExpiry(40), 60);
  EXPECT_EQ(decoder.Expire(99).size(), 0U);
  const KeyBatch expired = decoder.Expire(100);
  ASSERT_EQ(expired.size(), 1U);
  EXPECT_EQ(expired[0], doorkey::kEscape);
  EXPECT_EQ(decoder.MsUntilExpiry(100), -1);

  // A letter after the gap is ESC and the letter, not Alt+letter.
  EXPECT_TRUE(Decode(decoder, "\x1b", 1000).empty());
  // No Expire comes between the two bytes, so Feed itself has to notice that 150 ms have passed.
  EXPECT_EQ(Decode(decoder, "x", 1150), (std::vector<DoorKey>{doorkey::kEscape, 'x'}));
  // Within the gap, a sequence split over two reads is still one key.
  EXPECT_TRUE(Decode(decoder, "\x1b[", 2000).empty());
  EXPECT_EQ(Decode(decoder, "A", 2050), (std::vector<DoorKey>{doorkey::kUp}));
}

}  // namespace
}  // namespace doorkit
