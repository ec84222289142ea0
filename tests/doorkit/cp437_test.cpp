/*
 * Checks both directions between UTF-8 and CP437: a literal converted at compile time, and bytes
 * turned back with control characters kept.
 */
#include "doorkit/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, LiteralsBecomeCodePageBytes) {
  constexpr auto frame = cp437::Text("┌─┐│└┘»«¼½ é\r\n");
  EXPECT_EQ(frame.view(), std::string_view("\xDA\xC4\xBF\xB3\xC0\xD9\xAF\xAE\xAC\xAB \x82\r\n"));
}

TEST(Cp437, TranslatesToUtf8KeepingControls) {
  EXPECT_EQ(cp437::ToUtf8("\xDA\xC4 A\x1b[0m\xFF"), "┌─ A\x1b[0m\u00A0");
}
