#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/cp437.h"
#include "doorkit/emu/emulator.h"
#include "doorkit/kit_internal.h"
#include "doorkit/session/session_internal.h"
#include "support/door_fixture.h"
#include "support/fake_console.h"
#include "support/pyte_screen.h"
#include "support/screen_checks.h"

namespace {

using testing_support::FakeConsole;

using SessionScreenTest = testing_support::DoorFixture;

TEST_F(SessionScreenTest, EditStringEditsTheFieldInPlaceWithinItsMask) {
  struct Case {
    const char* text;
    const char* mask;
    int flags;
    std::vector<std::string> keys;  // each typed half a second after the one before
    const char* edited;
  };
  const std::vector<Case> cases = {
      {"60", "####", kDoorEditKeepText, {"5\r"}, "605"},
      {"60", "####", 0, {"12\r"}, "12"},
      {"12", "##", kDoorEditKeepText, {"3\r"}, "12"},
      {"", "##", 0, {"a1b2\r"}, "12"},
      {"abc", "##", kDoorEditKeepText, {"\r"}, ""},
      {"Sam", "*****", kDoorEditKeepText, {"\b\x7fx\r"}, "Sx"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[H\x1b[3~\r"}, "am"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[D\x1b[Dx\r"}, "Sxam"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[H\x1b[FZ\r"}, "SamZ"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b[H\x1b[C\x1b[C\x1b[3~\r"}, "Sa"},
      {"Sam", "*****", kDoorEditKeepText, {"\x1b", "!\r"}, "Sam!"},  // Escape does not cancel
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorControl.localMode = true;
    line->set_dropWhenDrained(false);
    FakeConsole& console = AttachConsole();
    for (const std::string& keys : c.keys) console.Type(keys, 500);
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.text);
    constexpr int kField = 1 + 7 * 16;
    ASSERT_EQ(RunSession([&] { DoorEditString(text, c.mask, 5, 10, kField, kField, ' ', c.flags); }), -1);
    EXPECT_STREQ(text, c.edited) << c.text << " " << c.keys.front();
    std::string shown = c.edited;
    shown.resize(std::strlen(c.mask), ' ');
    EXPECT_EQ(LocalScreen().RowText(5).substr(9, shown.size()), shown) << c.edited;
    EXPECT_EQ(LocalScreen().At(5, 10).attribute, kField);
    EXPECT_EQ(LocalScreen().attribute, kField);
  }
}

TEST_F(SessionScreenTest, TheStatusLineShowsTheCallerOrTheTitleInRows24And25Only) {
  doorControl.callerName = "Jane Public";
  doorControl.callerLocation = "Springfield, IL";
  doorControl.node = 3;
  doorControl.statusTitle = "  Cubeclimber  v1.00";
  doorkit::Screen view;
  doorkit::DrawStatusLine(view);
  const std::string row24 = view.RowText(24);
  EXPECT_NE(row24.find("Jane Public"), std::string::npos);
  EXPECT_NE(row24.find("Springfield, IL"), std::string::npos);
  EXPECT_NE(row24.find("Node 3"), std::string::npos);
  EXPECT_NE(view.RowText(25).find("Time left:"), std::string::npos);
  EXPECT_EQ(view.RowText(23), std::string(80, ' '));

  ASSERT_TRUE(doorkit::HandleSysopKey(doorkey::Function(2)));
  doorkit::DrawStatusLine(view);
  EXPECT_EQ(view.RowText(24).rfind("  Cubeclimber  v1.00", 0), 0u);

  doorControl.statusLineOn = false;
  doorkit::Screen untouched;
  doorkit::DrawStatusLine(untouched);
  EXPECT_EQ(untouched, doorkit::Screen{});
}

TEST_F(SessionScreenTest, TheStatusLineCountsAStartedMinuteAsTheTimeWarningsDo) {
  struct Case {
    std::int64_t secondsLeft;
    std::int64_t elapsedMs;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {30 * 60, 0, "Time left:  30 min"},     {30 * 60, 900, "Time left:  30 min"},
      {30 * 60, 60000, "Time left:  29 min"}, {30 * 60, 120001, "Time left:  28 min"},
      {2 * 60 + 1, 1000, "Time left:   2 min"}, {2 * 60, 59999, "Time left:   2 min"},
      {60, 59999, "Time left:   1 min"},    {0, 0, "Time left:   0 min"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorkit::StartSessionTime(c.secondsLeft);
    clock->Advance(c.elapsedMs);
    doorkit::Screen view;
    doorkit::DrawStatusLine(view);
    EXPECT_EQ(view.RowText(25).substr(1, 18), c.shown) << c.secondsLeft << " s, " << c.elapsedMs << " ms later";
  }
}

TEST_F(SessionScreenTest, AutodetectAsksTheTerminalAndKeepsTheRepliesFromTheProgram) {
  struct Case {
    const char* firstReply;   // to the RIP and cursor queries
    const char* secondReply;  // to the cursor query after the UTF-8 probe
    bool ansi, rip, utf8;
  };
  const std::vector<Case> cases = {
      {"", "", false, false, false},
      {"\x1b[1;1R", "\x1b[1;4R", true, false, false},
      {"\x1b[1;1R", "\x1b[1;2R", true, false, true},
      {"RIPSCRIP015400\x1b[3;5R", "\x1b[3;8R", true, true, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorControl.userAnsi = false;
    line->set_dropWhenDrained(false);
    if (*c.firstReply) line->Type(c.firstReply, 50);
    if (*c.secondReply) line->Type(c.secondReply, 50);
    ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
    EXPECT_EQ(doorControl.userAnsi, c.ansi) << c.firstReply;
    EXPECT_EQ(doorControl.userRip, c.rip) << c.firstReply;
    EXPECT_EQ(doorControl.userUtf8, c.utf8) << c.firstReply;
    EXPECT_EQ(DoorGetKey(false), 0) << c.firstReply;
    EXPECT_NE(line->sent().find("\x1b[!"), std::string::npos);
  }
}

// The device attributes are asked before the cursor position, so that their reply (where the
// terminal gives one) has come when the cursor report does.
TEST_F(SessionScreenTest, TheTerminalCheckTakesWhatAKnownTerminalDoesBeyondTheAnsiSysSubset) {
  struct Case {
    const char* name;
    const char* firstReply;  // to the RIP, device attributes and cursor queries
    bool ansiSysOnly;
    doorkit::TerminalAbilities abilities;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"CTerm", "\x1b[=67;84;101;114;109;1.316c\x1b[1;1R", false, {true, true, true},
       "(CTerm): beyond the ANSI.SYS subset repeat, erase characters, scrolling regions"},
      {"a VT220", "\x1b[?62;1;6c\x1b[1;1R", false, {false, true, true, true},
       "erase characters, scrolling regions, DEC line drawing"},
      {"CTerm under -ANSISYS", "\x1b[=67;84;101;114;109;1.316c\x1b[1;1R", true, {}, "subset none (-ANSISYS)"},
      {"no device attributes", "\x1b[1;1R", false, {}, "says no device attributes: beyond the ANSI.SYS subset none"},
      {"device attributes of no known terminal", "\x1b[?99c\x1b[1;1R", false, {}, "?99c: beyond the ANSI.SYS subset none"},
      {"no answer at all", "", false, {}, "has not answered"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorkit::Kit().session.options.ansiSysOnly = c.ansiSysOnly;
    line->set_dropWhenDrained(false);
    if (*c.firstReply) {
      line->Type(c.firstReply, 50);
      line->Type("\x1b[1;4R", 50);
    }
    line->Type("k", 3000);
    ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1) << c.name;
    const doorkit::TerminalAbilities& found = doorkit::Kit().session.callerAbilities;
    EXPECT_EQ(found.repeatCharacter, c.abilities.repeatCharacter) << c.name;
    EXPECT_EQ(found.eraseCharacters, c.abilities.eraseCharacters) << c.name;
    EXPECT_EQ(found.scrollRegion, c.abilities.scrollRegion) << c.name;
    EXPECT_EQ(found.decLineDrawing, c.abilities.decLineDrawing) << c.name;
    EXPECT_EQ(DoorGetKey(true), 'k') << c.name << ": the replies never reach the program";
    const std::string& sent = line->sent();
    EXPECT_LT(sent.find("\x1b[c"), sent.find("\x1b[6n")) << c.name;
    std::string log;
    for (const std::string& event : doorkit::Kit().session.pendingLog) log += event;
    EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << log;
  }
}

// The time-warning box of the game holds the session for eight seconds.
int warningsShown = 0;
void SlowWarningBox(const char*) {
  ++warningsShown;
  DoorSleep(8000);
}

TEST_F(SessionScreenTest, ATimeWarningDueDuringTheTerminalCheckComesAfterIt) {
  // Two minutes left: the warning is due at once. The terminal answers each query in 0.2 s.
  doorkit::StartSessionTime(120);
  doorControl.timeMessageHook = SlowWarningBox;
  warningsShown = 0;
  line->set_dropWhenDrained(false);
  line->Type("\x1b[1;1R", 200);
  line->Type("\x1b[1;2R", 200);
  ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
  EXPECT_TRUE(doorControl.userAnsi);
  EXPECT_TRUE(doorControl.userUtf8);
  EXPECT_EQ(warningsShown, 0);
  DoorGetKey(false);  // the next wait shows it
  EXPECT_EQ(warningsShown, 1);
}

TEST_F(SessionScreenTest, RepliesToTheTerminalCheckThatComeAfterTheDoorEndsAreDropped) {
  // The terminal answers after the check gave up; the door ends meanwhile.
  doorControl.userAnsi = false;
  line->set_dropWhenDrained(false);
  line->Type("\x1b[1;1R", 1800);
  ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
  EXPECT_FALSE(doorControl.userAnsi);
  EXPECT_EQ(RunSession([] { DoorExit(0, false); }), 0);
  clock->Advance(5000);  // whatever was still to come has come
  bool lost = false;
  std::array<unsigned char, 64> left{};
  EXPECT_EQ(line->Read(left, lost), 0u) << "a reply was left for whoever reads the line next";
}

// A line with a second of delay each way: the terminal's replies come after the check gave up
// (1.5 s), and still decide the encoding; the screen is drawn again whole in it.
TEST_F(SessionScreenTest, RepliesToTheTerminalCheckThatComeLateStillDecideTheEncoding) {
  struct Reply {
    const char* bytes;
    std::int64_t atMs;
  };
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    bool utf8;
    bool abilities;  // what CTerm does, by its late device attributes
  };
  // The late probe goes out as the first reply is read, from the top-left corner.
  const std::vector<Case> cases = {
      {"both late, UTF-8, CTerm", {{"\x1b[=67;84;101;114;109;1.316c\x1b[5;1R", 2000}, {"\x1b[1;2R", 4000}}, true, true},
      {"both late, CP437", {{"\x1b[5;1R", 2000}, {"\x1b[1;4R", 4000}}, false, false},
      {"the probe's reply late, UTF-8", {{"\x1b[5;1R", 100}, {"\x1b[5;2R", 2500}}, true, false},
  };
  const std::string row = "\xC4\xC4\xC4\xC4 slow line \xC4\xC4\xC4\xC4";  // CP437 box-drawing lines
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    line->set_dropWhenDrained(false);
    std::int64_t last = 0;
    for (const Reply& reply : c.replies) {
      line->Type(reply.bytes, reply.atMs - last);
      last = reply.atMs;
    }
    line->Type("x", 6000 - last);
    ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1) << c.name;
    EXPECT_FALSE(doorControl.userUtf8) << c.name << ": not yet known";
    DoorSetCursor(10, 20);
    DoorPrintf("%s", row.c_str());
    EXPECT_EQ(DoorGetKey(true), 'x') << c.name << ": the replies never reach the program";
    EXPECT_EQ(doorControl.userUtf8, c.utf8) << c.name;
    EXPECT_EQ(doorkit::Kit().session.callerAbilities.Any(), c.abilities) << c.name;

    const std::string sent = line->sent();
    const std::size_t answered = sent.rfind("\x1b[6n");
    ASSERT_NE(answered, std::string::npos) << c.name;
    const std::string after = sent.substr(answered);
    // A terminal that repeats characters gets a run of lines as one and a count: what is
    // looked for is a line and the text beside it, in the encoding found.
    const std::string drawn = std::string(" slow line \xC4");
    EXPECT_NE(after.find(c.utf8 ? cp437::ToUtf8(drawn) : drawn), std::string::npos)
        << c.name << ": the screen is drawn again in the encoding found";
    std::string log;
    for (const std::string& event : doorkit::Kit().session.pendingLog) log += event;
    EXPECT_NE(log.find("has not answered the terminal check"), std::string::npos) << c.name << log;
    EXPECT_NE(log.find(std::string("takes ") + (c.utf8 ? "UTF-8" : "CP437") + ", as its late answer says"), std::string::npos)
        << c.name << log;
  }
}

TEST_F(SessionScreenTest, ALateAnswerToACallerAskedAboutAnsiGetsTheEncodingProbeAfterTheAnswer) {
  doorControl.userAnsi = false;  // the drop file says no ANSI: the program asks the caller
  line->set_dropWhenDrained(false);
  line->Type("\x1b[5;1R", 2000);  // the terminal check's answer, late
  line->Type("y", 1000);          // the caller's answer to the program's question
  line->Type("\x1b[1;2R", 2000);  // the probe's reply, a round trip after the answer
  line->Type("x", 1000);
  ASSERT_EQ(RunSession([] { DoorAutodetect(0); }), -1);
  EXPECT_EQ(DoorGetKey(true), 'y');
  EXPECT_EQ(line->sent().find("\xE2\x94\x80"), std::string::npos) << "a plain screen got the encoding probe";
  doorControl.userAnsi = true;
  EXPECT_EQ(DoorGetKey(true), 'x');
  EXPECT_TRUE(doorControl.userUtf8);
}

TEST_F(SessionScreenTest, AutodetectInALocalSessionSetsAnsiWithoutAsking) {
  doorControl.userAnsi = false;
  doorControl.localMode = true;
  DoorAutodetect(0);
  EXPECT_TRUE(doorControl.userAnsi);
  EXPECT_EQ(line->sent(), "");
}

// Every end leaves the caller's terminal for the BBS's next text: plain colours, the cursor at
// the start of the row below the last one drawn (a line end on the terminal's last row).
TEST_F(SessionScreenTest, EveryEndLeavesTheCallerInPlainColoursBelowTheLastRowDrawn) {
  enum class End { kOrderly, kBackToBbs, kHangUp, kInputEnded };
  struct Case {
    const char* name;
    End end;
    int lastRow;     // drawn, in black on grey to the last column
    int callerRows;  // 0: not known
    int row;         // where the cursor ends
    int scrolled;    // rows the screen moved up
  };
  const std::vector<Case> cases = {
      {"orderly", End::kOrderly, 20, 0, 21, 0},
      {"back to the BBS, row 25 drawn", End::kBackToBbs, 25, 0, 25, 1},
      {"hung up", End::kHangUp, 23, 0, 24, 0},
      {"carrier lost, output still taken", End::kInputEnded, 10, 0, 11, 0},
      // A 24-row caller: the line end goes on row 24, so that the caller's screen scrolls
      // once and no more (the model here has 25 rows, so it does not).
      {"24 rows, row 24 drawn", End::kOrderly, 24, 24, 25, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    line->set_dropWhenDrained(false);
    doorkit::Kit().session.callerRows = c.callerRows;
    DoorSetAttrib(0x70);
    for (int row = 1; row <= c.lastRow; ++row) {
      DoorSetCursor(row, 1);
      DoorPrintf("%-79d", row);
    }
    DoorSetCursor(c.lastRow, 1);
    DoorGetKey(false);  // drawn
    const std::function<void()> ends[] = {
        [] { DoorExit(0, false); }, [] { DoorExit(5, false); }, [] { DoorExit(2, true); },
        [this] {
          line->InputEndsAfter(10);
          DoorGetKey(true);
        }};
    RunSession(ends[static_cast<int>(c.end)]);
    const doorkit::Screen shown = CallerScreen();
    EXPECT_EQ(shown.cursorRow, c.row) << c.name;
    EXPECT_EQ(shown.cursorColumn, 1) << c.name;
    EXPECT_EQ(shown.attribute, 0x07) << c.name;
    const int topRow = 1 + c.scrolled;
    EXPECT_EQ(shown.RowText(1).substr(0, 3), std::to_string(topRow) + std::string(3 - std::to_string(topRow).size(), ' '))
        << c.name;
    for (const auto& terminal : testing_support::CallerTerminals()) {
      const auto pyte = testing_support::PyteScreen(line->sent(), terminal.options);
      if (!pyte) continue;
      EXPECT_EQ(pyte->cursorRow, c.row) << c.name << ", " << terminal.name;
      EXPECT_EQ(pyte->cursorColumn, 1) << c.name << ", " << terminal.name;
      EXPECT_TRUE(testing_support::SameCells(*pyte, shown)) << c.name << ", " << terminal.name;
    }
  }
}

// A UTF-8 caller whose boxes come from the DEC line-drawing set is left drawing ASCII by every
// end, also where bytes for the caller alone shifted its terminal to the set.
TEST_F(SessionScreenTest, EveryEndLeavesALineDrawingCallerDrawingAscii) {
  for (const bool rawShift : {false, true}) {
    for (const bool hangUp : {false, true}) {
      TearDown();
      SetUp();
      line->set_dropWhenDrained(false);
      doorControl.userUtf8 = true;
      doorkit::Kit().session.callerAbilities.decLineDrawing = true;
      DoorPrintf("\xda\xc4\xc4\xbf");  // a box's top, in CP437
      DoorGetKey(false);
      if (rawShift) DoorDisplay("\x1b)0\x0e", 4, false);
      RunSession([hangUp] { DoorExit(hangUp ? 2 : 0, hangUp); });
      const std::string& sent = line->sent();
      ASSERT_NE(sent.find("\x1b)0\x0elqqk"), std::string::npos) << testing::PrintToString(sent);
      EXPECT_GT(sent.rfind('\x0f'), sent.rfind('\x0e')) << rawShift << hangUp;
      EXPECT_TRUE(doorkit::Kit().output.callerEmulator.CharacterSetPlain()) << rawShift << hangUp;
    }
  }
}

TEST_F(SessionScreenTest, AnEndBeforeAnythingWasDrawnLeavesTheBbssScreenAsItIs) {
  EXPECT_EQ(RunSession([] { DoorExit(1, false); }), 1);
  EXPECT_EQ(line->sent(), "");
}

TEST_F(SessionScreenTest, TheLocalTerminalIsLeftInPlainColoursBelowTheView) {
  doorControl.localMode = true;
  doorkit::InstallLine(nullptr);
  FakeConsole& console = AttachConsole();
  DoorSetAttrib(0x70);
  DoorPrintf("local");
  DoorGetKey(false);
  EXPECT_EQ(RunSession([] { DoorExit(0, false); }), 0);
  doorkit::Screen shown;
  doorkit::Emulator(shown).Feed(console.written());
  // The view's status line fills rows 24 and 25: the line end on row 25 scrolls it up once.
  EXPECT_EQ(shown.cursorRow, 25);
  EXPECT_EQ(shown.cursorColumn, 1);
  EXPECT_EQ(shown.attribute, 0x07);
  EXPECT_EQ(shown.RowText(25), std::string(80, ' '));
}

}  // namespace
