#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/input/utf8_key_decoder.h"

namespace {

using doorkit::Utf8KeyDecoder;

std::string Decoded(std::string_view bytes) {
  Utf8KeyDecoder decoder;
  std::string out;
  for (const char b : bytes)
    if (const auto c = decoder.Feed(static_cast<unsigned char>(b))) out.push_back(static_cast<char>(*c));
  return out;
}

TEST(Utf8KeyDecoder, EachSequenceIsOneCp437CharacterAndABrokenOneNeverCostsTheNextKey) {
  struct Case {
    std::string bytes;
    std::string keys;  // CP437
  };
  const std::vector<Case> cases = {
      {"Gr\xc3\xbc\xc3\x9f" "e", "Gr\x81\xe1" "e"},  // Grüße
      {"\xe2\x94\x80\xe2\x96\x91", "\xc4\xb0"},        // ─░
      {"\xc2\xa0", "\xff"},                            // no-break space, the last CP437 byte
      {"\xe2\x82\xacx", "?x"},                         // € is not in CP437
      {"\xf0\x9f\x98\x80!", "?!"},                     // nor is anything beyond 16 bits
      {"\xe2\x98\xba", "?"},                           // a glyph of a control byte types no control
      {"\xe2\x8c\x82", "?"},                           // nor DEL's
      {"\xc3x", "x"},                                  // cut off by ASCII
      {"\xe2\x94\x1b[A", "\x1b[A"},                    // ... by an arrow key's ESC
      {"\xc3\xc3\xbc", "\x81"},                        // ... by the next sequence
      {"\xa9z\xff\xfe", "z"},                          // bytes that begin no sequence
      {"\xc0\x9b\xc1\xbf", ""},                        // overlong two-byte forms are no UTF-8
      {"\xe0\x80\x9b", "?"},                           // an overlong ESC is no ESC
      {"\xed\xa0\x80", "?"},                           // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(Utf8KeyDecoder, KeysBeyondAByteBreakASequenceOffAndPassAsTheyAre) {
  Utf8KeyDecoder decoder;
  doorkit::KeyBatch keys;
  for (const DoorKey key : std::initializer_list<DoorKey>{0xC3, 0xBC, 0xC3, doorkey::kUp, 0xBC, 'a'}) keys.Add(key);
  const doorkit::KeyBatch out = decoder.Decode(keys);
  EXPECT_EQ(std::vector<DoorKey>(out.begin(), out.end()),
            (std::vector<DoorKey>{0x81, doorkey::kUp, 'a'}));
}

TEST(Utf8KeyDecoder, ATextIsConvertedOnlyWhenItIsValidUtf8) {
  struct Case {
    std::string text;
    std::string cp437;
  };
  const std::vector<Case> cases = {
      {"Al \xc3\x9c", "Al \x9a"},           // Al Ü
      {"J\xc3\xbcrgen", "J\x81rgen"},      // Jürgen
      {"Plain ASCII", "Plain ASCII"},
      {"J\x81rgen", "J\x81rgen"},          // CP437 already
      {"Al \xc3", "Al \xc3"},              // cut off at the end
      {"\xe2\x82\xac 5", "? 5"},          // valid, but not in CP437
  };
  for (const Case& c : cases) EXPECT_EQ(doorkit::Cp437OfUtf8Text(c.text), c.cp437) << c.text;
}

}  // namespace
