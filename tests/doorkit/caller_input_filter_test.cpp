#include "doorkit/input/caller_input_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace doorkit {
namespace {

// The characters that reach the program, as a string.
std::string Filter(CallerInputFilter& filter, std::string_view bytes, std::int64_t atMs = 0) {
  std::string out;
  for (char c : bytes)
    for (DoorKey key : filter.Feed(static_cast<unsigned char>(c), atMs)) out.push_back(static_cast<char>(key));
  return out;
}

std::string FilterAll(CallerInputFilter& filter, std::string_view bytes) {
  std::string out = Filter(filter, bytes);
  for (DoorKey key : filter.Expire(10'000)) out.push_back(static_cast<char>(key));
  return out;
}

TEST(CallerInputFilter, TakesOutQueryRepliesAndLeavesKeys) {
  struct Case {
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"abc\r", "abc\r"},
      {"\x1b[24;80R", ""},
      {"y\x1b[1;1Rn", "yn"},
      {"\x1b[?5;12;1R", ""},               // the DEC form, with a page
      {"\x1b[?1;2c", ""},                  // device attributes
      {"\x1b[=67;84;101;114;109;1.15c", ""},
      {"\x1b[>0;276;0c", ""},
      {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", ""},  // xterm's, and a console's of today
      {"\x1b[?61;6;7;14;21;22;23;24;28;32;42c", ""},
      {"\x7f", "\b"},                      // DEL is Backspace
      {std::string("a\0b", 3), "ab"},      // NUL is nothing
      {"\x1b[A", "\x1b[A"},                // an arrow key stays what the caller sent
      {"\x1b", "\x1b"},                    // a lone ESC, once the gap has passed
      {"\x1bx", "\x1bx"},
      {"\x1b\x1b[2;3R", "\x1b"},
      {"\x1b[24R", "\x1b[24R"},            // one number is no position report
      {"\x1b[;R", "\x1b[;R"},
      {"\x1b[1;2;3R", "\x1b[1;2;3R"},
      {"\x1b[12;4\x1b[5;6R", "\x1b[12;4"},
      {"\x1b[" + std::string(40, '1') + "R", "\x1b[" + std::string(40, '1') + "R"},  // too long to be one
      {"RIPSCRIP015400", "RIPSCRIP015400"},  // not asked for: the caller typed it
  };
  for (const auto& c : cases) {
    CallerInputFilter filter;
    EXPECT_EQ(FilterAll(filter, c.bytes), c.keys) << testing::PrintToString(c.bytes);
  }
}

TEST(CallerInputFilter, NotesTheReplies) {
  CallerInputFilter filter;
  filter.ExpectRipReply();
  EXPECT_EQ(FilterAll(filter, "RIPSCRIP015400\x1b[=67;84;101;114;109;1.15c\x1b[25;80RRR"), "RR");
  EXPECT_EQ(filter.replies().rip, "RIPSCRIP015400");
  EXPECT_EQ(filter.replies().deviceAttributes, "=67;84;101;114;109;1.15c");
  EXPECT_EQ(filter.replies().cursorReports, 1);
  EXPECT_EQ(filter.replies().cursorRow, 25);
  EXPECT_EQ(filter.replies().cursorColumn, 80);
  EXPECT_EQ(FilterAll(filter, "RIPE"), "RIPE");
}

TEST(CallerInputFilter, AReplySplitAcrossReadsIsStillTakenOut) {
  CallerInputFilter filter(100);
  EXPECT_EQ(Filter(filter, "\x1b[2", 0), "");
  EXPECT_EQ(filter.MsUntilExpiry(30), 70);
  EXPECT_EQ(Filter(filter, "0;1R", 60), "");
  EXPECT_EQ(filter.replies().cursorRow, 20);
  // Held bytes that never become a reply come out as keys once the gap has passed.
  EXPECT_EQ(Filter(filter, "\x1b[3", 1000), "");
  EXPECT_EQ(Filter(filter, "x", 1200), "\x1b[3x");
}

}  // namespace
}  // namespace doorkit
