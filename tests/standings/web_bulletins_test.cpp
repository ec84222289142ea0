// The web bulletins, checked by independent parsers (html5lib and Python's json) through
// validate_web_bulletins.py.
#include "standings/web_bulletins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "doorkit/cp437.h"
#include "standings/score_files.h"
#include "standings/standings_table.h"
#include "support/scratch_directory.h"

namespace {

using standings::AddStanding;

// tm_year counts from 1900 and tm_mon from 0, so 11 is December; the tests expect this time as
// 2026-12-23T21:05:09.
std::tm December23() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 23;
  t.tm_hour = 21;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

class WebBulletins : public testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { std::ofstream(scratch_.Path(name), std::ios::binary) << text; }

  // Both files and the plain bulletin for `table`, validated against `expectedJson`.
  int Validate(const standings::StandingsTable& table, const std::string& expectedJson) {
    // Both bulletins get the same time, which the "month" and "written" values in `expectedJson`
    // have to match. The plain bulletin is CP437 and is turned into UTF-8 before it is written.
    Write("top.html", standings::HtmlBulletinText(table, December23()));
    Write("top.json", standings::JsonBulletinText(table, December23()));
    Write("plain.txt", cp437::ToUtf8(standings::PlainBulletinText(table)));
    Write("expected.json", expectedJson);
    // The script gets its files by position: HTML, JSON, plain text, expected JSON.
    const std::string command = "/usr/bin/python3 " CUBE_SOURCE_DIR "/tests/standings/validate_web_bulletins.py " +
                                scratch_.Path("top.html") + " " + scratch_.Path("top.json") + " " +
                                scratch_.Path("plain.txt") + " " + scratch_.Path("expected.json");
    // Gives 0 only if the command ran and ended with 0, so a missing interpreter fails the test as
    // well.
    return std::system(command.c_str());
  }

  // googletest builds a new fixture object for each test, so no test sees another's files.
  testing_support::ScratchDirectory scratch_{"cube-web"};
};

TEST_F(WebBulletins, NamesThatLookLikeMarkupOrCodesAreShownAsTextInBothFiles) {
  standings::StandingsTable table;
  AddStanding(table, 1638400, "<script>alert(1)</script>");
  AddStanding(table, 98765, "Bob & \"Al\" 'O'");
  // The escape byte is expected as a question mark, while the backslash stays and is doubled only
  // by JSON's own quoting.
  AddStanding(table, 4000000000u, "Dave\x1b[2J\\");
  // A hex escape takes in every hex digit that follows it; r and l are none, so each escape here
  // ends after two digits.
  AddStanding(table, 1500, "J\x81rgen \xe1la M\x94ller");  // CP437: ü, ß, ö
  AddStanding(table, 0, "Nobody");  // the table keeps what it is given; the score board leaves 0 out
  // The names went in out of order, so the ranks are checked too: Dave was added third and comes
  // first.
  EXPECT_EQ(Validate(table, R"({"month": "2026-12", "written": "2026-12-23T21:05:09", "players": [
      {"rank": 1, "name": "Dave?[2J\\", "money": 4000000000},
      {"rank": 2, "name": "<script>alert(1)</script>", "money": 1638400},
      {"rank": 3, "name": "Bob & \"Al\" 'O'", "money": 98765},
      {"rank": 4, "name": "Jürgen ßla Möller", "money": 1500},
      {"rank": 5, "name": "Nobody", "money": 0}]})"),
            0);
  // The validator judges parsed text; these two checks look at the raw page, where the name must
  // stand escaped.
  const std::string page = standings::HtmlBulletinText(table, December23());
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

TEST_F(WebBulletins, AnEmptyMonthIsAFrameWithNoPlayers) {
  EXPECT_EQ(Validate({}, R"({"month": "2026-12", "written": "2026-12-23T21:05:09", "players": []})"), 0);
}

// Searches for exact pieces of the page, so rewording a style rule fails here even if it looks the
// same in a browser.
TEST(WebBulletinPage, TakesTheBulletinsColoursAndFrames) {
  standings::StandingsTable table;
  AddStanding(table, 250, "Ann");
  const std::string page = standings::HtmlBulletinText(table, December23());
  // Grey panel, black text, bright white raised edges, the title in black on grey.
  for (const char* shown : {".b7 { background: #aaaaaa; }", ".f15 { color: #ffffff; }",
                            "<span class=\"f0 b7\">Cubeclimber v1.00", "┌", "»", "Ann"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
}

}  // namespace
