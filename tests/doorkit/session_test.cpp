/*
 * Runs whole door sessions in a scratch directory, against a simulated clock, caller's line and
 * sysop console, and checks how they start and how they end. A test writes door.cfg or a drop
 * file, sets doorControl, then calls Start; -1 means the session is running, another value is the
 * errorlevel it ended with. WaitForEver then lets simulated time pass until a limit or a sysop key
 * ends the door. The checks read the clock, the recorded time texts, the caller's screen, the log
 * or captured output. The kit's state outlives a single start, so loops over cases call TearDown
 * and SetUp by hand between them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/kit_internal.h"
#include "doorkit/platform/console_link.h"
#include "doorkit/session/session_internal.h"
#include "support/door_fixture.h"
#include "support/environment.h"
#include "support/scratch_directory.h"
#include "support/fake_console.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::FakeConsole;

// At file scope because the lambda that SetUp installs as timeMessageHook captures nothing. SetUp
// clears it, so a case sees just the texts of its own session, in the order they came.
std::vector<std::string> timeTexts;

// Line feed comes before carriage return here. The recorded texts are compared whole, so the order
// and the number of line ends count as much as the words.
std::string Framed(const std::string& text) { return "\n\r" + text + "\n\r\n\r"; }

// The ten seconds are fixed in the wording: with a limit of 30 the warning is due after 20 idle
// seconds, whatever time the caller has left.
const std::string kInactivityWarning =
    Framed("WARNING: Inactivity timeout in 10 seconds, press a key now to remain online.");
const std::string kInactivityEnd = Framed("Maximum user inactivity time has elapsed, please call again.");
const std::string kTimeUp = Framed("Sorry, you have used up of your time for this session.");
// The wording keeps "minute(s)" for one minute as for three, so a single pattern serves the
// warnings at 3, 2 and 1.
std::string MinutesLeft(int n) {
  return Framed("WARNING: You only have " + std::to_string(n) + " minute(s) remaining for this session.");
}

// A door started in a scratch working directory, with the kit's configuration reader and a
// time-message hook that records the texts.
class SessionTest : public testing_support::DoorFixture {
 protected:
  // Fills in what a door program sets before it starts. A test may still change doorControl or
  // write door.cfg afterwards, as long as it does so before Start reads them.
  void SetUp() override {
    DoorFixture::SetUp();
    timeTexts.clear();
    scratch_.emplace("session");
    dir_ = scratch_->path();
    doorControl.programName = "Cubeclimber";
    doorControl.configReader = DoorReadConfig;
    doorControl.timeMessageHook = [](const char* text) { timeTexts.emplace_back(text); };
    // The waits here run on with no input queued, up to a time limit; the line must not count as
    // lost once its typed keys are used up.
    line->set_dropWhenDrained(false);
  }
  // Undoes SetUp in reverse: the sysop listener goes first, then the scratch directory, then the
  // base fixture. Tests with several cases call it in mid-test and the framework calls it once
  // more at the end, so it has to be followed by a SetUp whenever a test goes on.
  void TearDown() override {
    doorkit::StopListeningForSysopConsole();
    scratch_.reset();
    DoorFixture::TearDown();
  }

  // Binary mode keeps \n and \r\n exactly as the test spells them, on Windows too, where text mode
  // would turn \n into \r\n. An existing file of that name is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  // DoorParseCommandLine and DoorInit; the errorlevel if the door ended.
  int Start(std::vector<std::string> words) {
    // The program name takes the place of argv[0]. It has to be inserted before the pointers are
    // gathered, since inserting moves the strings that argv points into.
    words.insert(words.begin(), "cubeclmb");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    // Gives -1 when both calls return, and the errorlevel when one of them ends the door, as a
    // refused option, a bad drop file or -DIAGNOSE does.
    return RunSession([&] {
      DoorParseCommandLine(static_cast<int>(argv.size()), argv.data());
      DoorInit();
    });
  }
  // Waits for keys until the session ends; the errorlevel.
  int WaitForEver() {
    // The loop has no exit of its own: only an end of the door from within DoorGetKey gets out of
    // it, and RunSession turns that into the errorlevel. Keys that arrive on the way are thrown
    // away, but they still count as activity.
    return RunSession([] {
      for (;;) DoorGetKey(true);
    });
  }
  // Reads the log afresh on each call, so it shows what has been written up to then. With no log
  // file the result is an empty string, and a search for an expected line fails in the ordinary
  // way.
  std::string Log() {
    std::ifstream in(dir_ / "DOOR.LOG");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Optional, so that TearDown can remove the directory and SetUp can make a new one within the
  // same test.
  std::optional<testing_support::ScratchWorkingDirectory> scratch_;
  fs::path dir_;
};

TEST_F(SessionTest, TheCallersTimeIsWarnedAtThreeTwoAndOneMinutesThenEndsWithErrorlevelThree) {
  // Nobody types in this test, so the idle limit is switched off; otherwise it could end the
  // session before the time runs out.
  Write("door.cfg", "InactivityTimeout 0\n");
  ASSERT_EQ(Start({"-USERNAME", "Jane", "Public", "-TIMELEFT", "4"}), -1);
  EXPECT_EQ(WaitForEver(), 3);
  // With 4 minutes at the start the first warning is due at 60 s, when 3 are left, then at 120 s
  // and 180 s. The end comes at 240 s, which is the clock value checked next.
  EXPECT_EQ(timeTexts, (std::vector<std::string>{MinutesLeft(3), MinutesLeft(2), MinutesLeft(1), kTimeUp}));
  EXPECT_EQ(clock->MonotonicMs(), 4 * 60000);
  EXPECT_NE(Log().find("Time used up"), std::string::npos);
}

TEST_F(SessionTest, TheCapsOfMaxtimeAndMaximumDoorTimeShortenTheTimeLeft) {
  struct Case {
    std::vector<std::string> words;
    std::string config;
    std::int64_t endMs;
  };
  // The smallest of the three limits wins and a cap never lengthens the time: 30 alone gives 30,
  // 30 with -MAXTIME 2 gives 2, 30 with MaximumDoorTime 3 gives 3, and 2 with caps of 5 and 9
  // stays 2.
  const std::vector<Case> cases = {
      {{"-TIMELEFT", "30"}, "", 30 * 60000},
      {{"-TIMELEFT", "30", "-MAXTIME", "2"}, "", 2 * 60000},
      {{"-TIMELEFT", "30"}, "MaximumDoorTime 3\n", 3 * 60000},
      {{"-TIMELEFT", "2", "-MAXTIME", "5"}, "MaximumDoorTime 9\n", 2 * 60000},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Write("door.cfg", c.config + "InactivityTimeout 0\n");
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"-USERNAME", "Jane"});
    ASSERT_EQ(Start(words), -1);
    EXPECT_EQ(WaitForEver(), 3);
    // The clock starts at 0 with each SetUp and moves only while the session waits, so the end can
    // be checked to the millisecond.
    EXPECT_EQ(clock->MonotonicMs(), c.endMs) << c.words[1] << " " << c.config;
  }
}

TEST_F(SessionTest, InactivityIsWarnedOncePerIdleSpellAndEndsWithErrorlevelFourAndAHangUp) {
  Write("door.cfg", "InactivityTimeout 30\n");
  // An hour left keeps the time warnings out of the recorded texts, which should hold only the
  // ones about inactivity.
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "60"}), -1);
  line->Type("x", 25000);  // after the warning at 20 s: a new idle spell starts
  EXPECT_EQ(WaitForEver(), 4);
  EXPECT_EQ(timeTexts, (std::vector<std::string>{kInactivityWarning, kInactivityWarning, kInactivityEnd}));
  // The first warning comes at 20 s and the key at 25 s starts the count again: second warning at
  // 45 s, end at 55 s. Without the restart the session would have ended at 30 s.
  EXPECT_EQ(clock->MonotonicMs(), 25000 + 30000);
  EXPECT_TRUE(line->hungUp());
}

TEST_F(SessionTest, WithoutAHookTheKitPrintsTheTextsAndInactivityZeroSwitchesTheLimitOff) {
  Write("door.cfg", "InactivityTimeout 0\n");
  // With no hook nothing reaches timeTexts, so the texts are looked for on the caller's side
  // instead. One minute left is within the last warning's range from the start.
  doorControl.timeMessageHook = nullptr;
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "1"}), -1);
  EXPECT_EQ(WaitForEver(), 3);
  EXPECT_TRUE(CallerWasShown(MinutesLeft(1)));
  EXPECT_TRUE(CallerWasShown(kTimeUp));
  EXPECT_FALSE(CallerWasShown("Inactivity"));
}

TEST_F(SessionTest, TheSysopsKeysHangUpReturnTheCallerAndChangeTheTimeLeft) {
  struct Case {
    const char* keys;  // as the local terminal sends them
    int errorlevel;
    std::int64_t endMs;
    const char* logged;
  };
  // An Alt key arrives as Escape and the letter. The literal for Alt+D is split because d is a
  // hexadecimal digit and would otherwise become part of the \x1b escape; h is not one and needs
  // no split. Each Up arrow adds a minute and Down takes one: 5 + 2 = 7 and 5 - 1 = 4 minutes in
  // all, counted from the start and not from the key press.
  const std::vector<Case> cases = {
      {"\x1bh", 2, 1000, "Sysop hung up"},
      {"\x1b" "d", 5, 1000, "Sysop returned the caller to the BBS"},
      {"\x1b[A\x1b[A", 3, 7 * 60000, "a minute more"},
      {"\x1b[B", 3, 4 * 60000, "took a minute"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Write("door.cfg", "InactivityTimeout 0\n");
    ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "5"}), -1);
    AttachConsole().Type(c.keys, 1000);
    EXPECT_EQ(WaitForEver(), c.errorlevel) << c.logged;
    EXPECT_EQ(clock->MonotonicMs(), c.endMs) << c.logged;
    // Errorlevel 2 is the one case that drops the line. Returning the caller to the BBS (5) and
    // running out of time (3) leave it connected.
    EXPECT_EQ(line->hungUp(), c.errorlevel == 2) << c.logged;
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
  }
}

TEST_F(SessionTest, ChatRunsTheHookWithChatActiveAndTheKitsChatWhenTheHookLeavesItSet) {
  // Static, so that the hook's lambda can reach it without a capture. It keeps its value if the
  // test is run again in the same process, hence the separate reset.
  static bool sawActive;
  sawActive = false;
  Write("door.cfg", "InactivityTimeout 0\n");
  // The kit sets chatActive before it calls the hook and looks at it afterwards: cleared means
  // that the program has held its own chat, still set means that the kit should hold one.
  doorControl.chatHook = [] {
    sawActive = doorControl.chatActive;
    doorControl.chatActive = false;  // the hook ran a chat of its own
  };
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "5"}), -1);
  AttachConsole().Type("\x1b" "c", 10);
  EXPECT_EQ(WaitForEver(), 3);
  EXPECT_TRUE(sawActive);
  // The closing message reaches the caller after a chat of the hook's own too, not just after the
  // kit's.
  EXPECT_TRUE(CallerWasShown("Chat mode ended."));

  // A hook that leaves chatActive set gets the kit's own chat: the sysop's and the caller's
  // lines on both screens, until the sysop presses Escape.
  TearDown();
  SetUp();
  Write("door.cfg", "InactivityTimeout 0\n");
  doorControl.chatHook = [] {};
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "5"}), -1);
  FakeConsole& console = AttachConsole();
  console.Type("\x1b" "c", 10);
  console.Type("hi\r", 100);
  // Delays count from the previous input on the same device. The console opens the chat at 10 ms,
  // sends its line at 110 ms and Escape at 1110 ms; the caller's hello at 1000 ms therefore falls
  // inside the chat and the k at 2000 ms after it. Changing one delay can move a key to the other
  // side of the Escape.
  line->Type("hello", 1000);
  console.Type("\x1b", 1000);
  line->Type("k", 1000);
  char after = 0;
  EXPECT_EQ(RunSession([&] { after = DoorGetKey(true); }), -1);
  // The chat has used up the caller's hello, so the first key the program gets is the one typed
  // after the chat ended.
  EXPECT_EQ(after, 'k');
  EXPECT_TRUE(CallerWasShown("hi"));
  EXPECT_TRUE(CallerWasShown("hello"));
  EXPECT_FALSE(doorControl.chatActive);

  // chatKey 0: the key does nothing.
  TearDown();
  SetUp();
  Write("door.cfg", "InactivityTimeout 0\n");
  sawActive = false;
  // This hook records any call at all, so the flag stays false only if Alt+C starts nothing. The
  // session then simply runs to the end of its minute.
  doorControl.chatHook = [] { sawActive = true; };
  doorControl.chatKey = 0;
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "1"}), -1);
  AttachConsole().Type("\x1b" "c", 10);
  EXPECT_EQ(WaitForEver(), 3);
  EXPECT_FALSE(sawActive);
}

TEST_F(SessionTest, TheSysopsKeysWaitWhileTheProgramHoldsASharedFile) {
  static int chats;
  chats = 0;
  doorControl.chatHook = [] {
    ++chats;
    doorControl.chatActive = false;
  };
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "5"}), -1);
  AttachConsole().Type("\x1b" "c", 10);
  // Makes the key typed at 10 ms due before DoorKernel looks for it; without this the first check
  // would pass because no key had come yet.
  clock->Advance(100);
  // Only the variable's address matters: it identifies the open file, and NoteFileClosed must be
  // given the same address to release it.
  const int file = 0;
  doorkit::NoteFileOpen(&file, "CB-USER.DAT");  // as while another node's lock is waited for
  DoorKernel();
  EXPECT_EQ(chats, 0) << "a chat began with CB-USER.DAT held";
  doorkit::NoteFileClosed(&file);
  // The key was held back and not dropped, so the first wait after the file is closed starts the
  // chat.
  DoorGetKey(false);
  EXPECT_EQ(chats, 1);
}

TEST_F(SessionTest, TheTimeLimitSwitchedOffLeavesTheCallerInTheDoor) {
  Write("door.cfg", "InactivityTimeout 0\n");
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "1"}), -1);
  // Set once the session is running, which shows that the flag is looked at while waiting and not
  // just at the start.
  doorControl.disableFlags = kDoorDisableTimeLimit;
  // Five minutes is well past the one minute the caller had, so with the limit in force the door
  // would have ended with errorlevel 3 before this key.
  line->Type("k", 5 * 60000);
  char key = 0;
  EXPECT_EQ(RunSession([&] { key = DoorGetKey(true); }), -1);
  EXPECT_EQ(key, 'k');
  EXPECT_TRUE(timeTexts.empty());
}

TEST_F(SessionTest, TheNewestDropFileInTheDirectoryIsReadWhateverTheCaseOfItsName) {
  fs::create_directories(dir_ / "node3");
  fs::copy_file(CUBE_TEST_DATA_DIR "/dropfiles/written/wwiv/remote/chain.txt", dir_ / "node3/chain.txt");
  fs::copy_file(CUBE_TEST_DATA_DIR "/dropfiles/written/x84/node3/DORINFO3.DEF", dir_ / "node3/dorinfo3.def");
  // Both copies are made within moments of each other and could carry the same time. Setting
  // chain.txt back an hour makes the DORINFO file the newest beyond doubt.
  fs::last_write_time(dir_ / "node3/chain.txt", fs::last_write_time(dir_ / "node3/dorinfo3.def") - std::chrono::hours(1));
  ASSERT_EQ(Start({"-D", "node3"}), -1);
  EXPECT_EQ(doorControl.callerName, "Dice Roller");
  EXPECT_EQ(doorControl.node, 3);  // from the DORINFO name
  EXPECT_EQ(doorControl.bbsName, "x/84");
  EXPECT_EQ(doorControl.sysopFullName, "Sysop Sam");
  EXPECT_FALSE(doorControl.localMode);
  EXPECT_NE(Log().find("dorinfo3.def"), std::string::npos);
}

TEST_F(SessionTest, TheCommandLineWinsOverTheConfigurationWhichWinsOverTheDropFile) {
  fs::copy_file(CUBE_TEST_DATA_DIR "/dropfiles/written/enigma-bbs/node3/DOOR.SYS", dir_ / "DOOR.SYS");
  Write("door.cfg", "SysopName Sam Sysop\nSystemName The Dice Den\nNode 4\n");
  // The node is given in all three places, as 3, 4 and 5, so one value shows the whole order. The
  // other fields show it pair by pair, and the names and security level show that the drop file
  // still counts where nothing overrides it.
  ASSERT_EQ(Start({"-D", "DOOR.SYS", "-N", "5", "-LOCATION", "Shelbyville"}), -1);
  EXPECT_EQ(doorControl.callerName, "Jane Q. Public");  // the drop file's
  EXPECT_EQ(doorControl.callerHandle, "Dice Roller");
  EXPECT_EQ(doorControl.sysopFullName, "Sam Sysop");    // the configuration's over "Sysop Sam"
  EXPECT_EQ(doorControl.bbsName, "The Dice Den");
  EXPECT_EQ(doorControl.node, 5);                       // the command line's over 4 and 3
  EXPECT_EQ(doorControl.callerLocation, "Shelbyville");
  EXPECT_EQ(doorControl.securityLevel, 30);
  EXPECT_EQ(Log().find("NOPE"), std::string::npos);  // the drop file's password
}

// Each drop format that carries a handle, as BBS packages write them: with -ALIAS the caller
// plays under the handle (so one caller is one player whichever file the BBS hands over),
// without it under the real name. A format without a handle keeps the name.
struct AliasCase {
  const char* file;     // under the written drop files, or one of the test's own
  std::string name;
  std::string handle;   // "" where the format has none
};
// GoogleTest finds this by the argument's type and uses it to print a parameter, so it has to stay
// in the same namespace as AliasCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const AliasCase& c, std::ostream* out) { *out << c.file; }

// Adds the parameter to the ordinary fixture, so the parameterised test has Start, Write and the
// scratch directory too.
class AliasTest : public SessionTest, public testing::WithParamInterface<AliasCase> {
 protected:
  // The formats that no BBS sample here shows, written as their layouts say.
  void WriteOwnDropFiles() {
    // A fixed-size binary record: what is not filled in below stays zero. The fields are found by
    // their offset alone, so the length must not change while they are written.
    std::string exitinfo(2363, '\0');
    exitinfo[0] = '\x80';  // 9600 bps: a remote call
    // Writes a Pascal string: one length byte, then the characters with no terminator. "Jane
    // Public" at 241 puts 11 into byte 241 and the text into bytes 242 to 252. As many bytes are
    // replaced as are written, so later offsets hold.
    const auto pascal = [&](std::size_t at, std::string_view text) {
      exitinfo[at] = static_cast<char>(text.size());
      exitinfo.replace(at + 1, text.size(), text);
    };
    pascal(241, "Jane Public");
    pascal(507, "Dice Roller");
    Write("EXITINFO.BBS", exitinfo);
    Write("BBSDEV.DRP",
          "Dice Den\nSam Sysop\n4\n3\n-1\n115200\nJane Public\nDice Roller\nSpringfield, IL\n30\n2700\nANSI\n"
          "CP437\n80\n25\n17\n2026-12-22 12:00\n192.0.2.1\nBBS 1.0\n");
    // The CustomFileLine entries describe the lines of MYBBS.DAT in order, so there must be as
    // many of them, in the same order, as lines in the file written next.
    Write("door.cfg", "CustomFileName MYBBS.DAT\nCustomFileLine UserName\nCustomFileLine Alias\nCustomFileLine ComPort\n");
    Write("MYBBS.DAT", "Jane Public\r\nDice Roller\r\nCOM1\r\n");
  }
};

TEST_P(AliasTest, TheAliasOptionUsesTheHandleWhereTheDropFileHasOne) {
  const AliasCase& c = GetParam();
  WriteOwnDropFiles();
  const std::string written = CUBE_TEST_DATA_DIR "/dropfiles/written/";
  // A bare name that was just written to the scratch directory is used from there; the others have
  // a folder in front and are taken from the test data.
  const std::string file = fs::exists(dir_ / c.file) ? std::string(c.file) : written + c.file;
  for (bool alias : {false, true}) {
    // Both rounds share one SetUp, so what the first left behind is cleared here. An old name
    // would otherwise pass for one read from the drop file, or hide that none was read.
    doorkit::Kit().session.options = {};
    doorControl.callerName = "";
    doorControl.callerHandle = "";
    std::vector<std::string> words = {"-D", file, "-SILENT"};
    if (alias) words.push_back("-ALIAS");
    ASSERT_EQ(Start(words), -1);
    // Where the format has no handle, -ALIAS falls back on the real name, so both rounds expect
    // the same name.
    EXPECT_EQ(doorControl.callerName, alias && !c.handle.empty() ? c.handle : c.name) << (alias ? "-ALIAS" : "");
  }
}

// Handles are expected in the case their file has, hence DICE ROLLER beside Dice Roller. The x84
// entry has the same text as name and handle, so the option makes no visible difference there.
INSTANTIATE_TEST_SUITE_P(
    DropFormats, AliasTest,
    testing::Values(AliasCase{"enigma-bbs/node3/DOOR.SYS", "Jane Q. Public", "Dice Roller"},
                    AliasCase{"enigma-bbs/node3/door32.sys", "Jane Q. Public", "Dice Roller"},
                    AliasCase{"wwiv/remote/door.sys", "Jane Public", "DICE ROLLER"},
                    AliasCase{"wwiv/remote/door32.sys", "Jane Public", "DICE ROLLER"},
                    AliasCase{"wwiv/remote/chain.txt", "Jane Public", "DICE ROLLER"},
                    AliasCase{"x84/node3/DOOR32.SYS", "Dice Roller", "Dice Roller"},
                    AliasCase{"EXITINFO.BBS", "Jane Public", "Dice Roller"},
                    AliasCase{"BBSDEV.DRP", "Jane Public", "Dice Roller"},
                    AliasCase{"MYBBS.DAT", "Jane Public", "Dice Roller"},
                    AliasCase{"wwiv/remote/dorinfo1.def", "Jane Public", ""},
                    AliasCase{"wwiv/remote/callinfo.bbs", "Jane Public", ""}),
    [](const testing::TestParamInfo<AliasCase>& param) {
      std::string name;
      // GoogleTest takes only letters, digits and underscores in a test name, and the names must
      // differ: wwiv/remote/door.sys becomes wwiv_remote_door_sys. The cast is needed because
      // isalnum is undefined for negative char values.
      for (const char* c = param.param.file; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(SessionTest, ControlCharactersInACallersNameReachTheLogAsSpaces) {
  ASSERT_EQ(Start({"-L", "-USERNAME", "Jane\x1b]2;owned\x07\x1b[2J\rX"}), -1);
  const std::string log = Log();
  // Each control character becomes one space and the rest stays as plain text. The two spaces
  // after "owned" are the bell and the Escape that stood side by side.
  EXPECT_NE(log.find("Jane ]2;owned  [2J X"), std::string::npos) << log;
  EXPECT_EQ(log.find_first_of("\x1b\x07\r"), std::string::npos);
}

TEST_F(SessionTest, ADropFileThatNamesNoCallerIsRefused) {
  // DOOR32.SYS: comm type, handle, rate, BBS, user record, real name, alias, security, minutes.
  for (const char* name : {"", "   "}) {
    TearDown();
    SetUp();
    // The same blank goes into the real name and the alias, so neither can stand in for the other.
    // A name of nothing but spaces counts as no name.
    Write("DOOR32.SYS", std::string("2\n0\n38400\nA BBS\n7\n") + name + "\n" + name + "\n10\n30\n1\n1\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start({"-D", (dir_ / "DOOR32.SYS").string()}), 1) << "'" << name << "'";
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("names no caller"), std::string::npos) << error;
    EXPECT_NE(Log().find("names no caller"), std::string::npos);
  }
}

TEST_F(SessionTest, AMissingOrDamagedDropFileEndsTheDoorWithErrorlevelOneAndAMessage) {
  struct Case {
    std::string drop;  // -D
    std::string message;
  };
  const std::vector<Case> cases = {
      {"nowhere", "No drop file found at nowhere in "},
      {".", "The directory . in "},
      {CUBE_TEST_DATA_DIR "/dropfiles/damaged/DOOR.SYS", "at least 20 lines were expected"},
      {CUBE_TEST_DATA_DIR "/dropfiles/damaged/DOOR32.SYS", "the file is empty"},
      {CUBE_TEST_DATA_DIR "/dropfiles/damaged/DORINFO1.DEF", "binary data"},
      {CUBE_TEST_DATA_DIR "/dropfiles/damaged/CHAIN.TXT", "longer than"},
      {CUBE_TEST_DATA_DIR "/dropfiles/damaged/EXITINFO.BBS", "at least 903"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start({"-D", c.drop}), 1) << c.drop;
    const std::string error = testing::internal::GetCapturedStderr();
    // rfind with position 0 asks whether the text starts with the prefix, which is the programName
    // set in SetUp. The message has to be the first thing on standard error.
    EXPECT_EQ(error.rfind("Cubeclimber: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
  }
}

// The whole word must be a number: 1O ends in a letter and 30m in a unit, and reading just the
// leading digits would quietly take them for 1 and 30. An empty word is a value that is no number,
// while an option that ends the command line has no value at all, and the two get different
// messages.
TEST_F(SessionTest, AnOptionWithoutItsValueOrWithNoNumberForOneEndsTheDoorWithErrorlevelOne) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  };
  // A BBS that leaves its time code unexpanded, a typing slip, a node a console would take for 1.
  const std::vector<Case> cases = {
      {{"-N"}, "Missing parameter for option: -N"},
      {{"/Config"}, "Missing parameter for option: /Config"},
      {{"-USERNAME"}, "Missing parameter for option: -USERNAME"},
      {{"-TIMELEFT"}, "Missing parameter for option: -TIMELEFT"},
      {{"-TIMELEFT", "abc"}, "Not a number for option -TIMELEFT: abc"},
      {{"-TIMELEFT", "%T"}, "Not a number for option -TIMELEFT: %T"},
      {{"-TIMELEFT", ""}, "Not a number for option -TIMELEFT: "},
      {{"-L", "-N", "abc"}, "Not a number for option -N: abc"},
      {{"/node", "1O", "-L"}, "Not a number for option /node: 1O"},
      {{"-CONSOLE", "1O"}, "Not a number for option -CONSOLE: 1O"},
      {{"-CONSOLE", "abc"}, "Not a number for option -CONSOLE: abc"},
      {{"-P", "COMx"}, "Not a number for option -P: COMx"},
      {{"-MAXTIME", "30m"}, "Not a number for option -MAXTIME: 30m"},
      {{"-SECURITY", "x"}, "Not a number for option -SECURITY: x"},
      {{"-B", "fast"}, "Not a number for option -B: fast"},
      {{"-SOCKET", "fd5"}, "Not a number for option -SOCKET: fd5"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start(c.words), 1) << c.problem;
    // Compared whole: a single line, with the option spelt as it was typed, slash and letter case
    // included.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cubeclimber: " + c.problem + "\n");
    EXPECT_NE(Log().find(c.problem), std::string::npos) << Log();
  }
}

TEST_F(SessionTest, LocalModeComesFromTheOptionTheProgramTheConfigurationOrTheDropFile) {
  struct Case {
    std::vector<std::string> words;
    bool forceLocal;
    std::string config;
  };
  const std::vector<Case> cases = {
      {{"-L"}, false, ""},
      {{}, true, ""},
      {{}, false, "LocalMode\n"},
      {{"-D", CUBE_TEST_DATA_DIR "/dropfiles/written/wwiv/local/door.sys"}, false, ""},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Write("door.cfg", c.config);
    // SetUp has just put doorControl back to its starting values, so the program's choices are
    // made here, between SetUp and Start.
    doorControl.forceLocal = c.forceLocal;
    // No console is attached to type a name, so the prompt is suppressed. The caller still gets a
    // name, as the check below expects.
    doorControl.disableFlags = kDoorDisableNamePrompt;
    ASSERT_EQ(Start(c.words), -1) << c.config;
    EXPECT_TRUE(doorControl.localMode) << c.config;
    EXPECT_TRUE(doorControl.userAnsi) << c.config;
    EXPECT_FALSE(doorControl.callerName.empty()) << c.config;
  }
}

TEST_F(SessionTest, LocalModeAsksForTheCallersNameUnlessTheProgramSuppressesIt) {
  // The name is asked for during DoorInit, so the console and its keys must be in place before
  // Start is called.
  AttachConsole().Type("Bob\r", 10);
  ASSERT_EQ(Start({"-L"}), -1);
  EXPECT_EQ(doorControl.callerName, "Bob");

  TearDown();
  SetUp();
  doorControl.disableFlags = kDoorDisableNamePrompt;
  ASSERT_EQ(Start({"-L"}), -1);
  // The name used when local mode has no other source for one and may not ask.
  EXPECT_EQ(doorControl.callerName, "Sysop");
}

TEST_F(SessionTest, TheDiagnosticOptionPrintsWhatTheDoorReadAndEnds) {
  Write("door.cfg", "MaximumDoorTime 20\n");
  testing::internal::CaptureStdout();
  // -DIAGNOSE ends the door within Start, so the result is an errorlevel and not -1; 0 means that
  // it found nothing that would keep the door from starting.
  EXPECT_EQ(Start({"-D", CUBE_TEST_DATA_DIR "/dropfiles/written/enigma-bbs/node3/door32.sys", "-DIAGNOSE"}), 0);
  const std::string text = testing::internal::GetCapturedStdout();
  for (const char* shown : {"Jane Q. Public", "Time left:     20 min", "standard input and output", "door32.sys", "door.cfg"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

TEST_F(SessionTest, TheDiagnosticOptionReportsAMissingDropFileAsOneLineOfItsReport) {
  Write("door.cfg", "MaximumDoorTime 20\n");
  testing::internal::CaptureStdout();
  // The missing drop file turns the errorlevel to 1 but does not cut the report short: the time
  // limit, the configuration and the log are still listed.
  EXPECT_EQ(Start({"-DIAGNOSE"}), 1);
  const std::string text = testing::internal::GetCapturedStdout();
  for (const char* shown : {"Time left:     20 min", "Drop file:     The directory . in ", "holds no drop file",
                            "door.cfg", "DOOR.LOG"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // The message names the directory itself, so the report must not put the path in front of it a
  // second time.
  EXPECT_EQ(text.find(" in . in "), std::string::npos) << text;
}

TEST_F(SessionTest, TheShellKeyRunsTheHooksAroundTheKitsMessagesAndNeverForARemoteCaller) {
  static std::vector<std::string> events;
  // Lets the hook, which captures nothing, read the local screen. It is set again after each
  // start, since SetUp renews the kit, and before the key that runs the hook.
  static const doorkit::Screen* model;
  // /bin/true ends at once, so a real shell started here would not wait for someone to type exit.
  testing_support::SetEnvironment("SHELL", "/bin/true");  // should the tests run on a terminal
  for (const bool local : {true, false}) {
    TearDown();
    SetUp();
    events.clear();
    Write("door.cfg", "InactivityTimeout 0\n");
    doorControl.beforeShellHook = [] { events.push_back("before"); };
    doorControl.afterShellHook = [] {
      std::string shown;
      // The rows are joined without a separator, top to bottom. Searching for the thanks from the
      // position of "please wait" therefore also checks that it stands after it on the screen.
      for (int row = 1; row <= doorkit::kScreenRows; ++row) shown += model->RowText(row);
      const auto wait = shown.find("please wait");
      events.push_back(wait != std::string::npos && shown.find("Thank you for waiting", wait) != std::string::npos
                           ? "after the wait and thank-you messages"
                           : "after, messages missing");
    };
    std::vector<std::string> words = {"-USERNAME", "Jane", "-TIMELEFT", "1"};
    if (local) words.push_back("-L");
    FakeConsole& console = AttachConsole();
    ASSERT_EQ(Start(words), -1);
    model = &LocalScreen();
    console.Type("\x1bj", 10);  // Alt+J
    EXPECT_EQ(WaitForEver(), 3);
    // The refusal comes from the pairing of a remote caller with this console. ConsoleInTheShell
    // further down says that it can run a shell and gets one beside a remote caller.
    if (local) {
      EXPECT_EQ(events, (std::vector<std::string>{"before", "after the wait and thank-you messages"}));
      EXPECT_NE(Log().find("Sysop shell ended"), std::string::npos);
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_FALSE(CallerWasShown("please wait"));
      EXPECT_NE(Log().find("Sysop shell refused"), std::string::npos);
    }
  }
  testing_support::SetEnvironment("SHELL", nullptr);
}

// A sysop console whose sysop types Alt+J and stays in the shell.
class ConsoleInTheShell final : public doorkit::Console {
 public:
  // Gives Alt+J on the first call and nothing afterwards, so the shell is asked for just once. The
  // caller's buffer must have room for two bytes.
  std::size_t ReadKeys(std::span<unsigned char> into) override {
    if (typed_) return 0;
    typed_ = true;
    into[0] = 0x1b;
    into[1] = 'j';
    return 2;
  }
  void Write(std::string_view) override {}
  doorkit::WaitHandle InputHandle() const override { return doorkit::kNoWaitHandle; }
  bool CanRunShell() const override { return true; }
  void StartShell() override { started = true; }
  // The shell is reported as running for good, so the session can end only by a limit.
  bool ShellRunning() override { return true; }
  bool started = false;

 private:
  bool typed_ = false;
};

TEST_F(SessionTest, TheConsolesShellIsNoIdleTimeButTheCallersTimeRunsOn) {
  Write("door.cfg", "InactivityTimeout 5\n");
  ASSERT_EQ(Start({"-USERNAME", "Jane", "-TIMELEFT", "1"}), -1);
  auto owned = std::make_unique<ConsoleInTheShell>();
  // Taken before the pointer is moved: the kit owns the console from then on, and the test needs
  // to look at it after the session has ended.
  ConsoleInTheShell& console = *owned;
  doorkit::InstallConsole(std::move(owned));
  EXPECT_EQ(WaitForEver(), 3);
  EXPECT_TRUE(console.started);
  // Had the shell counted as idle time, the limit of 5 seconds would have ended the door with
  // errorlevel 4 long before the minute was over, and its warning would stand in this list.
  EXPECT_EQ(timeTexts, (std::vector<std::string>{MinutesLeft(1), kTimeUp}));
  EXPECT_TRUE(CallerWasShown("please wait"));
}

TEST_F(SessionTest, ACustomLayoutInTheConfigurationReadsItsFileInBbsDirAheadOfTheBuiltInFormat) {
  fs::create_directories(dir_ / "node3");
  // Five lines in an order of their own, under the name of a known format: they make sense only if
  // the custom layout is tried first. The lower case also shows that CustomFileName matches
  // whatever the case.
  Write("node3/door.sys", "Jane\r\nPublic\r\n12\r\nCOM1\r\n30\r\n");
  Write("door.cfg",
        "BBSDir node3\nCustomFileName DOOR.SYS\nCustomFileLine UserFirstName\nCustomFileLine UserLastName\n"
        "CustomFileLine MinutesLeft\nCustomFileLine ComPort\nCustomFileLine Security\nInactivityTimeout 0\n");
  ASSERT_EQ(Start({}), -1);
  EXPECT_EQ(doorControl.callerName, "Jane Public");
  EXPECT_EQ(doorControl.securityLevel, 30);
  EXPECT_FALSE(doorControl.localMode);
  // No simulated time has passed since the start, so the 12 minutes are still whole: 720 seconds.
  EXPECT_EQ(doorkit::SecondsLeft(), 12 * 60);
  EXPECT_NE(Log().find("node3/door.sys"), std::string::npos);
}

TEST_F(SessionTest, TheFileThatBbsdevDrpNamesIsReadWithItsEncodingAndScreenSize) {
  Write("node4.drp",
        "Dice Den\nSam Sysop\n4\n3\n-1\n115200\nJane Public\nDice Roller\nSpringfield, IL\n30\n2700\nANSI\n"
        "UTF-8\n80\n24\n17\n2026-12-22 12:00\n192.0.2.1\nBBS 1.0\n");
  testing_support::SetEnvironment("BBSDEV_DRP", (dir_ / "node4.drp").string().c_str());
  testing::internal::CaptureStdout();
  const int errorlevel = Start({"-DIAGNOSE"});
  const std::string text = testing::internal::GetCapturedStdout();
  // Cleared before the checks, so that no later test in the process picks up this drop file by way
  // of the environment.
  testing_support::SetEnvironment("BBSDEV_DRP", nullptr);
  EXPECT_EQ(errorlevel, 0);
  EXPECT_EQ(doorControl.callerName, "Jane Public");
  EXPECT_EQ(doorControl.callerHandle, "Dice Roller");
  EXPECT_EQ(doorControl.node, 4);
  EXPECT_TRUE(doorControl.userUtf8);
  // The time in this format is in seconds: 2700 / 60 = 45 minutes. The 24 rows are one short of
  // the door's 25, which the report points out.
  for (const char* shown : {"UTF-8 (drop file)", "Screen:        80 x 24, smaller than the door's 80 x 25", "node4.drp",
                            "Time left:     45 min"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// The set-up mistakes a sysop makes are read as always and said: in the log, on standard error
// (not a terminal here) and in the report of -DIAGNOSE, each with the file, line and keyword.
TEST_F(SessionTest, ConfigurationValuesReadOtherThanWrittenAreWarnedAboutWithFileLineAndKeyword) {
  Write("door.cfg",
        "; a comment\r\nInactivityTimeOut soon\r\nMaximumDoorTime -30\r\nNode 5000\r\nGamesPrDay 5\r\n"
        "ChatUserColour pink\r\nLocalMode no\r\nSysopName Sam\r\nSystemName The Dice Den of the Greater Springfield Area\r\n");
  // Keywords of the program's own, which the kit would not know by itself. The misspelt GamesPrDay
  // does not match this one and is reported as unknown.
  doorControl.programKeywords = {"GAMESPERDAY"};
  doorControl.disableFlags = kDoorDisableNamePrompt;
  testing::internal::CaptureStderr();
  ASSERT_EQ(Start({}), -1);
  const std::string error = testing::internal::GetCapturedStderr();
  const std::string warnings[] = {
      "InactivityTimeOut in door.cfg line 2: 'soon' is no number; read as 0, so no inactivity limit applies",
      "MaximumDoorTime in door.cfg line 3: '-30' is negative; read as 30",
      "Node in door.cfg line 4: '5000' is out of range (1 to 999); read as 999",
      "GamesPrDay in door.cfg line 5: no such keyword; the line is ignored",
      "ChatUserColour in door.cfg line 6: 'pink' is no colour; the default is kept",
      "LocalMode in door.cfg line 7: takes no value; 'no' is ignored, so the door runs in local mode",
      "SystemName in door.cfg line 9: the value is longer than 39 characters; read as "
      "'The Dice Den of the Greater Springfield'",
  };
  // The same sentence goes to both places, with the program's name and a small w on standard error
  // and a capital W in the log.
  for (const std::string& warning : warnings) {
    EXPECT_NE(error.find("Cubeclimber: warning: " + warning + "\n"), std::string::npos) << warning << "\n" << error;
    EXPECT_NE(Log().find("Warning: " + warning), std::string::npos) << warning;
  }
  EXPECT_EQ(error.find("SysopName"), std::string::npos) << error;
  // Today's reading is kept.
  EXPECT_EQ(doorControl.inactivitySeconds, 0);
  EXPECT_EQ(doorControl.node, 999);
  EXPECT_TRUE(doorControl.localMode);

  // A limit too short to play with is said, and kept.
  TearDown();
  SetUp();
  Write("door.cfg", "InactivityTimeOut 5\nLocalMode\n");
  doorControl.disableFlags = kDoorDisableNamePrompt;
  testing::internal::CaptureStderr();
  ASSERT_EQ(Start({}), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "InactivityTimeOut in door.cfg line 1: 5 seconds leave a caller almost no time to press a key: the "
                "warning comes 10 seconds before the end (20 or more is playable); kept as 5\n"),
            std::string::npos);
  EXPECT_EQ(doorControl.inactivitySeconds, 5);

  TearDown();
  SetUp();
  Write("door.cfg", "InactivityTimeOut soon\n");
  testing::internal::CaptureStdout();
  // An unknown option is reported together with the value after it, while "stray" follows -L,
  // which takes no value, and so belongs to nothing. Neither stops the door, and the errorlevel
  // stays 0.
  EXPECT_EQ(Start({"-DIAGNOSE", "-USERNAME", "Jane", "-SOKET", "5", "-L", "stray"}), 0);
  const std::string report = testing::internal::GetCapturedStdout();
  for (const char* shown : {"Caller:        Jane, ","Warning:       InactivityTimeOut in door.cfg line 1: 'soon' is no number",
                            "Warning:       Unknown option on the command line, ignored: -SOKET 5\n",
                            "Warning:       A word on the command line that belongs to no option, ignored: stray\n",
                            "Time limits:   MaximumDoorTime none, -MAXTIME none", "Web files:     none, none"})
    EXPECT_NE(report.find(shown), std::string::npos) << shown << "\n" << report;
}

// CCB<node>.BAT as CBCFG writes it with an empty rate and port: "-B  -P COM".
TEST_F(SessionTest, AnOptionFollowedByAnotherTakesNoValueAndComWithoutANumberIsNoPort) {
  struct Case {
    std::vector<std::string> words;
    std::string warning;
  };
  // A word that starts another option is not taken as a value: -B is ignored with a warning and -P
  // still gets its COM, which names no port and passes without one. This differs from an option at
  // the very end of the line, which ends the door with errorlevel 1.
  const std::vector<Case> cases = {
      {{"-N", "1", "-B", "-P", "COM", "-L"}, "Option -B has no value (-P follows it); ignored"},
      {{"-D", "-L"}, "Option -D has no value (-L follows it); ignored"},
      {{"-L", "-P", "com"}, ""},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    doorControl.disableFlags = kDoorDisableNamePrompt;
    ASSERT_EQ(Start(c.words), -1) << c.words[0];
    const auto& options = doorkit::Kit().session.options;
    EXPECT_FALSE(options.baudRate);
    EXPECT_FALSE(options.comPort);
    EXPECT_FALSE(options.dropPath);
    if (!c.warning.empty()) {
      EXPECT_NE(Log().find("Warning: " + c.warning), std::string::npos) << Log();
    }
  }
}

TEST_F(SessionTest, TheSocketOptionOnADescriptorThatIsNoOpenSocketEndsTheDoorNamingIt) {
  std::vector<std::pair<int, std::string>> cases = {{987, "is not open"}};
#ifndef _WIN32
  // A pipe's read end is open and yet no socket, which tells the two reasons apart. Both ends stay
  // open until the loop is done, or the descriptor would count as not open.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  cases.emplace_back(pipeEnds[0], "is not a socket");
#endif
  for (const auto& [descriptor, why] : cases) {
    TearDown();
    SetUp();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start({"-SOCKET", std::to_string(descriptor), "-USERNAME", "Jane"}), 1);
    const std::string error = testing::internal::GetCapturedStderr();
    const std::string named = "Option -SOCKET " + std::to_string(descriptor) + ": ";
    EXPECT_NE(error.find(named), std::string::npos) << error;
#ifndef _WIN32
    EXPECT_NE(error.find(why), std::string::npos) << error;
#endif
    EXPECT_NE(Log().find(named), std::string::npos);
  }
#ifndef _WIN32
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
#endif
}

#ifndef _WIN32
// A BBS that runs the door on a pseudo-terminal may write DOOR32.SYS comm type 0 with its own
// live connection on line 2: reading that beside the BBS would split the caller's keys.
TEST_F(SessionTest, OnlyCommTypesOneAndTwoOfDoor32HandOverTheirHandle) {
  // A connected pair gives a real open socket for the cases that use it. Its number differs from
  // run to run, so the drop file and the expected text are built from it.
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const std::string handle = std::to_string(ends[0]);
  struct Case {
    std::string commType;
    std::vector<std::string> words;
    std::string transport;
  };
  // The drop file has the same live handle in each case. Type 0 leaves it alone, type 2 uses it,
  // and an explicit -SOCKET uses it even where the type is 0.
  const std::vector<Case> cases = {
      {"0", {}, "standard input and output"},
      {"2", {}, "socket " + handle + " (telnet)"},
      {"0", {"-SOCKET", handle}, "socket " + handle + " (telnet)"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Write("DOOR32.SYS", c.commType + "\n" + handle + "\n38400\nEnvy\n7\nJane Public\nJane\n10\n30\n1\n1\n");
    std::vector<std::string> words = {"-D", "DOOR32.SYS", "-DIAGNOSE"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    testing::internal::CaptureStdout();
    EXPECT_EQ(Start(words), 0);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("Transport:     " + c.transport + "\n"), std::string::npos) << c.commType << "\n" << report;
    EXPECT_NE(report.find("Caller:        Jane Public"), std::string::npos);
  }
  ::close(ends[0]);
  ::close(ends[1]);
}
#endif

TEST_F(SessionTest, TheDiagnosisSaysWhyTheLogCannotBeWrittenAndEndsWithErrorlevelOne) {
  // A directory under the log's name makes appending fail for every user, also for one whom file
  // permissions would not stop.
  fs::create_directory(dir_ / "logs");
  Write("door.cfg", "LogFileName logs\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Start({"-L", "-USERNAME", "Jane", "-DIAGNOSE"}), 1);
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("Log file:      logs (cannot append to it: "), std::string::npos) << report;
}

TEST_F(SessionTest, TheDiagnosticReportShowsTheDropFilesNamesAsText) {
  Write("DOOR32.SYS", "2\n-1\n38400\nDen\n7\nJane\x1b[2J\nJ\x1b[5m\n10\n30\n1\n1\n");
  Write("door.cfg", "SysopName Sam\x1b[31m\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Start({"-D", "DOOR32.SYS", "-DIAGNOSE"}), 0);
  const std::string report = testing::internal::GetCapturedStdout();
  // The report puts a question mark for each Escape, where the log puts a space. What follows it
  // is kept, so a sysop can still see what the drop file held.
  EXPECT_NE(report.find("Caller:        Jane?[2J (handle J?[5m)"), std::string::npos) << report;
  EXPECT_NE(report.find("Sam?[31m"), std::string::npos) << report;
  EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
}

TEST_F(SessionTest, EveryEndOfTheDoorNamesTheCallerInTheLog) {
  doorControl.disableFlags = kDoorDisableNamePrompt;
  ASSERT_EQ(Start({"-L", "-USERNAME", "Jane", "Public"}), -1);
  EXPECT_EQ(RunSession([] { DoorExit(0, false); }), 0);
  // The line end in the searched text pins the caller's name to the end of the line, so both words
  // of -USERNAME must be there with nothing after them.
  EXPECT_NE(Log().find("Door ended with errorlevel 0, caller Jane Public\n"), std::string::npos) << Log();
}

// The start's check of the folder leaves no file of its own, nor one of a door killed in it.
TEST_F(SessionTest, TheFolderCheckAtTheStartLeavesNoFileBehind) {
  // Stands for what a killed door left behind. The start has to remove it along with the file it
  // makes for its own check.
  Write(".DOORTEST.TMP.999999999.0.new", "\n");
  doorControl.disableFlags = kDoorDisableNamePrompt;
  ASSERT_EQ(Start({"-L"}), -1);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("DOORTEST"), std::string::npos) << entry.path();
}

// A working folder the door cannot write fails at the start with the folder and the reason,
// before the title; -DIAGNOSE says which step failed. A removed folder fails for every user.
TEST_F(SessionTest, AWorkingFolderTheDoorCannotWriteEndsTheStartAndIsReportedByTheDiagnosis) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps a working folder from being removed";
#endif
  const fs::path gone = dir_ / "gone";
  fs::create_directory(gone);
  // The process enters the folder before it is removed, so it is left with a working folder that
  // no longer exists and in which no file can be made.
  fs::current_path(gone);
  fs::remove(gone);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Start({"-L", "-USERNAME", "Jane"}), 1);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("Cubeclimber: The working folder "), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be used: cannot make a file there: "), std::string::npos) << error;

  testing::internal::CaptureStdout();
  EXPECT_EQ(Start({"-L", "-USERNAME", "Jane", "-DIAGNOSE"}), 1);
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("(cannot make a file there: "), std::string::npos) << report;
  // The log lies in the same folder, so the report gives the reason a second time on the log's own
  // line.
  EXPECT_NE(report.find("Log file:      DOOR.LOG (cannot be made: cannot make a file there: "), std::string::npos) << report;
  // Back to a folder that exists before TearDown. The checks above do not return early, so this
  // line is reached even when one of them fails.
  fs::current_path(dir_);
}

TEST_F(SessionTest, ARenamedDropFileIsReadByItsContentsAndOneThatFitsNoFormatSaysWhatWasTried) {
  // The new name matches no format, so only the lines of the file can tell what it is.
  fs::copy_file(CUBE_TEST_DATA_DIR "/dropfiles/written/enigma-bbs/node3/door32.sys", dir_ / "node3.drop");
  ASSERT_EQ(Start({"-D", "node3.drop"}), -1);
  EXPECT_EQ(doorControl.callerName, "Jane Q. Public");
  EXPECT_NE(Log().find("The drop file node3.drop is read as DOOR32.SYS, which its contents show"), std::string::npos)
      << Log();

  TearDown();
  SetUp();
  // Two lines are too few for any of the formats tried. The door then ends instead of guessing,
  // and the message lists what the contents were compared with.
  Write("caller.txt", "Jane Public\nSpringfield\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Start({"-D", "caller.txt"}), 1);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("The drop file caller.txt has a name that no drop-file format has, and its contents fit none "
                       "of BBSDEV.DRP, DOOR.SYS, DORINFOn.DEF, DOOR32.SYS"),
            std::string::npos)
      << error;
}

}  // namespace
