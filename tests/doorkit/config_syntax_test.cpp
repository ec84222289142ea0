/*
 * Checks the text layer of the configuration: ParseConfigLine splits one line,
 * DoorForEachKeywordLine walks a whole text and hands over the lines that hold a keyword,
 * KitNumber reads a number from a value, and ApplyKitKeyword stores a keyword line in a
 * KitSettings. The input is all strings built in the tests, so no file is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/config/config_syntax.h"
#include "doorkit/config/kit_settings.h"

namespace {

using doorkit::config::ParseConfigLine;

TEST(ConfigSyntax, LinesGiveTheirKeywordInUpperCaseAndTheirValueTrimmed) {
  struct Case {
    std::string line;
    std::string keyword;  // empty: no keyword line
    std::string value;
  };
  const std::string longKeyword = "ThisKeywordIsLongerThanThirtyTwoCharactersInAll";
  // A line counts up to its 256th character: 250 blanks and "Node " make 255, so of 12345 only the
  // 1 is left. A keyword is cut to 32 characters. A semicolon starts a comment even inside a
  // value, so the swapping directory ends before it, and a NUL ends the line.
  const std::vector<Case> cases = {
      {"GamesPerDay 7", "GAMESPERDAY", "7"},
      {"gamesperday 7", "GAMESPERDAY", "7"},
      {"GAMESPERDAY 7", "GAMESPERDAY", "7"},
      {"   GamesPerDay\t7", "GAMESPERDAY", "7"},
      {"\tSysopName  \t Sam  Sysop \t ", "SYSOPNAME", "Sam  Sysop"},
      {"ANSIBulletin /bbs/bull.ans    ; the bulletin", "ANSIBULLETIN", "/bbs/bull.ans"},
      {"ANSIBulletin", "ANSIBULLETIN", ""},
      {"ANSIBulletin   ", "ANSIBULLETIN", ""},
      {"SwappingDir C:\\;D:\\", "SWAPPINGDIR", "C:\\"},
      {longKeyword + " 1", "THISKEYWORDISLONGERTHANTHIRTYTWO", "1"},
      {"", "", ""},
      {"   \t ", "", ""},
      {"; a comment", "", ""},
      {"   ;GamesPerDay 9", "", ""},
      {"Node 3" + std::string(300, ' ') + "ignored", "NODE", "3"},
      {std::string(250, ' ') + "Node 12345", "NODE", "1"},
      {std::string("Node 4\0 5", 9), "NODE", "4"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseConfigLine(c.line);
    if (c.keyword.empty()) {
      EXPECT_FALSE(parsed) << c.line;
      continue;
    }
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(parsed->keyword, c.keyword) << c.line;
    EXPECT_EQ(parsed->value, c.value) << c.line;
  }
}

TEST(ConfigSyntax, EveryKeywordLineIsVisitedInFileOrderWhateverTheLineEnds) {
  std::vector<std::string> seen;
  // CR LF, a lone CR and a lone LF each end a line, and the last line needs none. A keyword given
  // twice is handed over twice; which one wins is up to the receiver.
  DoorForEachKeywordLine("A 1\r\n\r\nB 2\rC 3\n; D 4\nA 5", [&](const auto& line) {
    seen.push_back(line.keyword + "=" + line.value);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"A=1", "B=2", "C=3", "A=5"}));
}

TEST(ConfigSyntax, KitNumbersSkipWhatIsNoDigit) {
  EXPECT_EQ(doorkit::config::KitNumber("60"), 60);
  EXPECT_EQ(doorkit::config::KitNumber("about 45 minutes"), 45);
  // The minus sign is skipped like other characters that are no digits, unlike in GamesPerDay,
  // where -3 stays negative.
  EXPECT_EQ(doorkit::config::KitNumber("-3"), 3);
  // Too many digits stop at the largest long instead of wrapping.
  EXPECT_EQ(doorkit::config::KitNumber("99999999999999999999999"), std::numeric_limits<long>::max());
  EXPECT_FALSE(doorkit::config::KitNumber("none"));
}

TEST(KitKeywords, TheKitsKeywordsSetItsSettingsAndTheLastLineWins) {
  doorkit::config::KitSettings s;
  const auto apply = [&s](std::string keyword, std::string value) {
    doorkit::config::KeywordLine line;
    line.keyword = std::move(keyword);
    line.value = std::move(value);
    return doorkit::config::ApplyKitKeyword(s, line);
  };
  EXPECT_TRUE(apply("MAXIMUMDOORTIME", "60"));
  EXPECT_TRUE(apply("MAXIMUMDOORTIME", "45"));
  EXPECT_EQ(s.maximumDoorMinutes, 45);
  EXPECT_TRUE(apply("INACTIVITYTIMEOUT", "0"));
  EXPECT_EQ(s.inactivitySeconds, 0);
  EXPECT_TRUE(apply("SYSOPNAME", std::string(50, 'S')));
  EXPECT_EQ(s.sysopName->size(), 39u);
  EXPECT_TRUE(apply("DISABLELOGGING", ""));
  EXPECT_TRUE(s.disableLogging);
  EXPECT_TRUE(apply("CHATUSERCOLOUR", "bright cyan on blue"));
  // The colour is a DOS attribute byte: blue background, 1, in the high half and bright cyan, B,
  // in the low half.
  EXPECT_EQ(s.chatUserColour, 0x1B);
  EXPECT_TRUE(apply("SERIALPORT", "1"));
  EXPECT_EQ(s.serialPort, 2);
  EXPECT_TRUE(apply("CUSTOMFILENAME", "EXAMPLE.DEF"));
  EXPECT_TRUE(apply("CUSTOMFILELINE", "SystemName"));
  // An unknown field name still takes up a place as kIgnore, so the fields after it keep their
  // line numbers.
  EXPECT_TRUE(apply("CUSTOMFILELINE", "nonsense"));
  EXPECT_EQ(s.customDropFile.lines, (std::vector{doorkit::dropfile::CustomField::kSystemName,
                                                 doorkit::dropfile::CustomField::kIgnore}));
  EXPECT_TRUE(apply("SWAPPINGNOEMS", ""));
  // False tells the caller that the keyword is none of the kit's own.
  EXPECT_FALSE(apply("GAMESPERDAY", "5"));
}

}  // namespace
