/*
 * Checks the integer and text fields of byte records by their exact stored bytes and by reading
 * them back. Records are filled with a marker byte before most writes, so a write that strays
 * outside its field changes a marker and fails the test.
 */
#include "common/record_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

TEST(RecordCodec, IntegersAreLittleEndianTwosComplement) {
  struct Case {
    std::size_t width;
    std::int32_t value;
    RecordBytes<4> bytes;
  };
  const Case cases[] = {
      {2, 1, {0x01, 0x00}},
      {2, 0x1234, {0x34, 0x12}},
      {2, -1, {0xFF, 0xFF}},
      {2, -32768, {0x00, 0x80}},
      {2, 32767, {0xFF, 0x7F}},
      {4, 100, {0x64, 0x00, 0x00, 0x00}},
      {4, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {4, -2, {0xFE, 0xFF, 0xFF, 0xFF}},
      {4, INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Six bytes fit the widest field at offset 1 with a guard on each side: width 4 fills bytes 1
    // to 4 and leaves 0 and 5.
    RecordBytes<6> record{};
    record.fill(0xAA);
    PutInt(record, 1, c.width, c.value);
    for (std::size_t i = 0; i < c.width; ++i) EXPECT_EQ(record[1 + i], c.bytes[i]);
    EXPECT_EQ(record[0], 0xAA);
    EXPECT_EQ(record[1 + c.width], 0xAA);
    EXPECT_EQ(GetInt(record, 1, c.width), c.value);
  }
  RecordBytes<2> gamesLeft{};
  PutInt16(gamesLeft, 0, -5);
  EXPECT_EQ(GetInt16(gamesLeft, 0), -5);
}

TEST(RecordCodec, TextsAreZeroTerminatedInTheirField) {
  RecordBytes<8> record{};
  record.fill('#');
  // The field is bytes 1 to 5, so "Bob" is followed by two zeros and the markers at 0, 6 and 7
  // stay.
  PutText(record, 1, 5, "Bob");
  EXPECT_EQ(std::string(record.begin(), record.end()), std::string("#Bob\0\0##", 8));
  EXPECT_EQ(GetText(record, 1, 5), "Bob");

  PutText(record, 1, 5, "Roberta");  // cut to leave room for the terminator
  EXPECT_EQ(GetText(record, 1, 5), "Robe");
  EXPECT_EQ(record[5], 0);

  record.fill('#');  // a field without a terminator reads to its end
  EXPECT_EQ(GetText(record, 2, 3), "###");
}

}  // namespace
}  // namespace common
