// The split-screen chat, driven through the kit by a caller's line and a sysop console.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "doorkit/session/session_internal.h"
#include "hooks_fixture.h"

namespace {

using hooks_testing::HooksFixture;
using hooks_testing::SameCells;
using hooks_testing::SameScreen;
using hooks_testing::ShowsText;
using hooks_testing::Text;

// Scripts keys for the caller's line and the sysop's console, runs the kit until the line drops or
// a key reaches the program, then checks both screens and the bytes sent. The key calls merely
// queue input: nothing is served until RunUntilHangUp or RunUntilKey, and one side's calls must
// come in time order. The caller's half is rows 1 to 11, the header row 12 and the sysop's half
// rows 13 to 23.
constexpr unsigned char kCallerColour = 0x74, kSysopColour = 0x71;
constexpr unsigned char kHeaderColour = 0x1F, kCallerNameColour = 0x1B, kSysopNameColour = 0x1C;

class SplitChatTest : public HooksFixture {};

// Each side's text is interrupted by the other's, so the pieces join up only if each half keeps
// its own cursor.
TEST_F(SplitChatTest, KeysOfBothSidesLandInTheirOwnHalvesUnderTheHeader) {
  StartChat(0);
  Caller("hel", 100);
  Sysop("Hi th", 200);
  Caller("lo", 300);
  Caller("\x1b", 400);  // the caller's Escape only brings the cursor to the caller's half
  Sysop("ere", 1000);
  Caller("!", 2000);
  EXPECT_EQ(RunUntilHangUp(3000), 1);

  const doorkit::Screen& screen = LocalScreen();
  EXPECT_TRUE(ShowsText(screen, 1, 1, "hello!", kCallerColour));
  EXPECT_TRUE(ShowsText(screen, 13, 1, "Hi there", kSysopColour));
  EXPECT_TRUE(ShowsText(screen, 12, 1, " Top : ", kHeaderColour));
  EXPECT_TRUE(ShowsText(screen, 12, 8, "Jane Caller", kCallerNameColour));
  // Columns add up along the row: the name of 11 characters starts at 8, so the gap starts at 19,
  // Bottom at 23 and the second name at 32.
  EXPECT_TRUE(ShowsText(screen, 12, 19, "    ", kCallerNameColour));
  EXPECT_TRUE(ShowsText(screen, 12, 23, "Bottom : ", kHeaderColour));
  EXPECT_TRUE(ShowsText(screen, 12, 32, "Sam Sysop", kSysopNameColour));
  EXPECT_TRUE(ShowsText(screen, 12, 41, std::string(40, ' '), kHeaderColour));
  EXPECT_TRUE(ShowsText(screen, 2, 1, std::string(80, ' '), kCallerColour));
  // No sysop key reaches this row, so it is expected in the caller's colour although it lies in
  // the sysop's half.
  EXPECT_TRUE(ShowsText(screen, 23, 1, std::string(80, ' '), kCallerColour));
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorColumn, 7);
  EXPECT_FALSE(doorControl.chatActive);
  EXPECT_EQ(doorControl.chatKey, 0);  // the chat key does nothing while the chat runs
  EXPECT_TRUE(SameCells(CallerScreen(), screen, 23));
}

struct WrapCase {
  const char* name;
  std::string keys;
  std::vector<std::string> rows;  // rows 1, 2, ... of the caller's half, trailing blanks dropped
};

TEST_F(SplitChatTest, WordsWrapBackspaceAndSpaceFollowTheLineRules) {
  // With the space these fill 71 columns, so a nine-letter word would run to column 80; on
  // reaching column 79 it moves down.
  const std::string a(70, 'a');
  const std::vector<WrapCase> cases = {
      {"a word crossing column 78 moves down whole", a + " bcdefghij", {a, "bcdefghij"}},
      {"a word of 78 characters is broken", std::string(80, 'x'), {std::string(78, 'x'), "xx"}},
      {"a space at column 79 starts a line unseen", std::string(78, 'a') + " b", {std::string(78, 'a'), "b"}},
      {"backspace at column 1 does nothing", "\b\bab\bc", {"ac"}},
      // Backspacing over the space leaves the word before it out of the next wrap.
      {"backspace over a space", std::string(68, 'a') + " \b" + std::string(12, 'c'),
       {std::string(68, 'a'), std::string(12, 'c')}},
      {"carriage return and line feed are two new lines", "a\r\nb", {"a", "", "b"}},
      {"characters 128 to 255 wrap like letters", std::string(75, 'a') + " \x82\x82\x82\xdb",
       {std::string(75, 'a'), "\x82\x82\x82\xdb"}},
  };
  for (const WrapCase& c : cases) {
    // The framework has already called SetUp and will call TearDown after the last case, so each
    // case tears down first.
    TearDown();
    SetUp();
    StartChat(0);
    Caller(c.keys, 100);
    EXPECT_EQ(RunUntilHangUp(1000), 1);
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(Text(LocalScreen(), static_cast<int>(i) + 1), c.rows[i]) << c.name << ", row " << i + 1;
    // The row below must be blank, or a spilt character or an extra line break would go unnoticed.
    EXPECT_EQ(Text(LocalScreen(), static_cast<int>(c.rows.size()) + 1), "") << c.name;
    EXPECT_TRUE(SameCells(CallerScreen(), LocalScreen(), 23)) << c.name;
  }
}

// For ANSI callers and for AVATAR callers, whose terminal scrolls the half itself.
TEST_F(SplitChatTest, AFullHalfScrollsByTwoLinesAndLeavesHeaderAndOtherHalfAlone) {
  struct Side {
    bool sysop;
    int top, bottom;
    bool avatar;
  };
  for (const Side side : {Side{false, 1, 11, false}, Side{true, 13, 23, false}, Side{false, 1, 11, true},
                          Side{true, 13, 23, true}}) {
    TearDown();
    SetUp();
    doorControl.userAnsi = !side.avatar;
    doorControl.userAvatar = side.avatar;
    StartChat(0);
    const auto type = [&](const std::string& keys, std::int64_t at) { side.sysop ? Sysop(keys, at) : Caller(keys, at); };
    const auto typeOther = [&](const std::string& keys, std::int64_t at) {
      side.sysop ? Caller(keys, at) : Sysop(keys, at);
    };
    // Text in the other half would show it if the scroll reached too far.
    typeOther("the other half", 50);
    // L1 to L11 fill the eleven rows and the last return finds no row left: two lines go, L3 to
    // L11 move to the first nine rows and L12 lands on the tenth.
    for (int n = 1; n <= 11; ++n) type("L" + std::to_string(n) + "\r", 100 + 10 * n);
    type("L12", 300);
    EXPECT_EQ(RunUntilHangUp(1000), 1);

    const doorkit::Screen& screen = LocalScreen();
    for (int row = side.top; row <= side.top + 8; ++row)
      EXPECT_EQ(Text(screen, row), "L" + std::to_string(row - side.top + 3)) << "row " << row;
    EXPECT_EQ(Text(screen, side.bottom - 1), "L12");
    EXPECT_TRUE(ShowsText(screen, side.bottom, 1, std::string(79, ' '), side.sysop ? kSysopColour : kCallerColour));
    EXPECT_EQ(Text(screen, side.sysop ? 1 : 13), "the other half");
    EXPECT_EQ(Text(screen, 12), " Top : Jane Caller    Bottom : Sam Sysop");
    EXPECT_TRUE(SameCells(CallerScreen(), screen, 23));
  }
}

// The box keeps the cursor and colour it found, so the chat's next character lands where it
// belongs and in its half's colour.
TEST_F(SplitChatTest, ATimeBoxOverTheChatLeavesItGoingWhereItWas) {
  doorkit::StartSessionTime(3 * 60 + 1);  // the minutes-left box comes after one second
  StartChat(0);
  Caller("ab", 100);
  // The box stands from 1000 to 9000 ms, so this key comes once it is gone.
  Caller("c", 9500);
  EXPECT_EQ(RunUntilHangUp(10000), 1);
  // Without this the checks below would also pass if no box had come.
  EXPECT_NE(line->sent().find("3 minute(s) remaining"), std::string::npos);
  const doorkit::Screen& screen = LocalScreen();
  EXPECT_TRUE(ShowsText(screen, 1, 1, "abc", kCallerColour));
  EXPECT_TRUE(ShowsText(screen, 11, 1, std::string(80, ' '), kCallerColour));
  EXPECT_EQ(Text(screen, 12), " Top : Jane Caller    Bottom : Sam Sysop");
  EXPECT_TRUE(ShowsText(screen, 13, 1, std::string(80, ' '), kCallerColour));
  EXPECT_TRUE(SameCells(CallerScreen(), screen, 23));
}

TEST_F(SplitChatTest, HeaderLongerThanTheRowRunsOnIntoTheNextRow) {
  doorControl.callerName = std::string(35, 'c');
  // Before this name stand 7 + 35 + 4 + 9 = 55 columns, which leaves 25 for the s's and sends the
  // 14 letters after them to row 13.
  doorControl.sysopFullName = std::string(25, 's') + "abcdefghijklmn";
  StartChat(0);
  EXPECT_EQ(RunUntilHangUp(1000), 1);
  EXPECT_EQ(Text(LocalScreen(), 12), " Top : " + std::string(35, 'c') + "    Bottom : " + std::string(25, 's'));
  EXPECT_TRUE(ShowsText(LocalScreen(), 13, 1, "abcdefghijklmn", kSysopNameColour));
}

// The names are text: a back-quote is no colour change and an escape code reaches neither
// screen as a code.
TEST_F(SplitChatTest, NamesInTheHeaderAreShownAsTheyAreWritten) {
  doorControl.callerName = "Bob `bright yellow on red` X";
  // Sent raw, this code would clear the caller's screen; its escape character becomes a question
  // mark and the rest stays as text.
  doorControl.sysopFullName = "Sam\x1b[2J";
  StartChat(0);
  EXPECT_EQ(RunUntilHangUp(1000), 1);
  EXPECT_TRUE(ShowsText(LocalScreen(), 12, 8, "Bob `bright yellow on red` X", kCallerNameColour));
  EXPECT_TRUE(ShowsText(LocalScreen(), 12, 49, "Sam?[2J", kSysopNameColour));
  EXPECT_TRUE(SameCells(CallerScreen(), LocalScreen(), 23));
}

TEST_F(SplitChatTest, TheSysopsEscapePutsTheScreenBackAndTheNextChatStartsEmpty) {
  DrawSomeScreen();
  const doorkit::Screen before = LocalScreen();
  ASSERT_TRUE(SameCells(CallerScreen(), before));
  StartChat(10);
  Caller("hello", 100);
  Sysop("hi\rthere", 200);
  Sysop("\x1b", 300);
  // This must come after the Escape: inside the chat it would be typed into the caller's half and
  // not reach the program.
  Caller("k", 1000);  // the program's keys again
  EXPECT_EQ(RunUntilKey('k'), -1);
  EXPECT_TRUE(SameScreen(LocalScreen(), before));
  EXPECT_TRUE(SameScreen(CallerScreen(), before));
  // The key is zero during a chat, so without its return the second chat could not be opened.
  EXPECT_EQ(doorControl.chatKey, doorkey::Alt('C'));

  StartChat(2000);
  Caller("x", 2100);
  EXPECT_EQ(RunUntilHangUp(2500), 1);
  EXPECT_EQ(Text(LocalScreen(), 1), "x");
  EXPECT_EQ(Text(LocalScreen(), 13), "");
}

TEST_F(SplitChatTest, ACallerWithoutAnsiOrAvatarGetsTheKitsLineChatOnce) {
  doorControl.userAnsi = false;
  StartChat(0);
  Caller("hello\r", 100);
  Sysop("\x1b", 500);
  EXPECT_EQ(RunUntilHangUp(1000), 1);
  const std::string& sent = line->sent();
  const std::string opening = "Chat mode: the sysop would like a word with you.";
  ASSERT_NE(sent.find(opening), std::string::npos);
  EXPECT_EQ(sent.find(opening), sent.rfind(opening));
  EXPECT_NE(sent.find("hello"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b["), std::string::npos);  // nothing of the split screen
}

TEST_F(SplitChatTest, AKeystrokeCostsItsCharacterAndAHalfChangeAMoveAndAColour) {
  // What the caller has been sent by each moment the door waits.
  std::map<std::int64_t, std::size_t> sentBy;
  // Several waits at one moment overwrite each other, so an entry ends with the total after that
  // moment's key was echoed.
  clock->set_onWait([&] { sentBy[clock->MonotonicMs()] = line->sent().size(); });
  StartChat(0);
  Caller("a", 100);
  Caller("b", 200);
  Sysop("x", 300);
  Sysop("y", 400);
  Caller("c", 500);
  EXPECT_EQ(RunUntilHangUp(1000), 1);
  // The difference over 100 ms is the price of the key typed at its end; at() throws if the door
  // did not wait at either moment.
  const auto cost = [&](std::int64_t at) { return sentBy.at(at) - sentBy.at(at - 100); };
  EXPECT_EQ(cost(200), 1u);
  EXPECT_EQ(cost(400), 1u);
  EXPECT_LE(cost(300), 11u);  // ESC[13H ESC[34m x
  // Two letters already stand in the caller's half, so the move must name column 3 and takes 6
  // bytes: 6 + 5 + 1.
  EXPECT_LE(cost(500), 12u);  // ESC[1;3H ESC[31m c
  EXPECT_EQ(line->sent().substr(sentBy.at(100), 1), "b");
}

}  // namespace
