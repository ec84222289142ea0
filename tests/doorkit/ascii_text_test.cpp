/*
 * Checks the ASCII-only text helpers: case folding that leaves bytes above 0x7F alone, and the
 * splitting of paths at either kind of slash.
 */
#include "doorkit/ascii_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(AsciiText, FoldsOnlyAsciiLettersWhateverTheLocale) {
  // In a Latin-1 locale toupper would fold 0xE9 to 0xC9: CP437 bytes must stay as they are.
  std::setlocale(LC_ALL, "");
  EXPECT_EQ(doorkit::AsciiUpperCase("door32.sys \xe9\x82z"), "DOOR32.SYS \xe9\x82Z");
  EXPECT_TRUE(doorkit::EqualsIgnoringCase("Dorinfo1.Def", "DORINFO1.DEF"));
  EXPECT_FALSE(doorkit::EqualsIgnoringCase("\xe9", "\xc9"));
  EXPECT_FALSE(doorkit::EqualsIgnoringCase("DOOR", "DOOR32"));
  // The locale belongs to the whole process, so it is set back to "C" for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

TEST(AsciiText, SplitsPathsAtEitherSlash) {
  struct Case {
    std::string_view path, directory, base;
  } const cases[] = {
      {"DOOR.SYS", "", "DOOR.SYS"},
      {"/bbs/node1/door.sys", "/bbs/node1/", "door.sys"},
      {"C:\\BBS\\NODE1\\DOOR32.SYS", "C:\\BBS\\NODE1\\", "DOOR32.SYS"},
      {"/", "/", ""},
      {"logs/", "logs/", ""},
  };
  // The directory keeps its closing slash, so the two parts put together give the path again.
  for (const auto& c : cases) {
    EXPECT_EQ(doorkit::DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(doorkit::BaseName(c.path), c.base) << c.path;
  }
}

}  // namespace
