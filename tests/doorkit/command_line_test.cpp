/*
 * Runs DoorParseCommandLine on made-up argument lists and checks what it leaves in the kit's
 * session options, what it prints and the errorlevel with which it ends the door. Parse builds the
 * argument array and runs the parser inside RunSession; Options then reads the session, so it
 * shows the result of the latest Parse. A return of -1 means that the parser came back without
 * ending the door.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/kit_internal.h"
#include "support/door_fixture.h"

namespace {

using testing_support::DoorFixture;

class CommandLineTest : public DoorFixture {
 protected:
  // Parses the words as arguments after the program's name; the errorlevel if it ended the door.
  int Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "cubeclmb");
    std::vector<char*> argv;
    // The pointers lead into words, which is this call's own copy: it must not change after this
    // loop, and options read after Parse must hold copies of their text.
    for (auto& w : words) argv.push_back(w.data());
    return RunSession([&] { DoorParseCommandLine(static_cast<int>(argv.size()), argv.data()); });
  }
  const doorkit::CommandLineOptions& Options() { return doorkit::Kit().session.options; }
};

TEST_F(CommandLineTest, EveryFormOfAnOptionIsRecognisedWhateverItsCaseAndPrefix) {
  struct Case {
    std::vector<std::string> words;
    bool (*check)(const doorkit::CommandLineOptions&);
  };
  // Some values are not stored as written. A bare port number counts from 0, so -P 1 is port 2,
  // while COM2 is port 2 as it stands. -MAXTIME 99999999999 is held to 1440 minutes, one day. -G
  // alone means true; 0 or n after it means false, and an option after it, as in -G -L, is not
  // taken as its value. The DOS hardware options are collected one entry each, without counting
  // their values. Words that belong to no option are passed over.
  const std::vector<Case> cases = {
      {{"-C", "a.cfg"}, [](auto& o) { return o.configFile == "a.cfg"; }},
      {{"/config", "a.cfg"}, [](auto& o) { return o.configFile == "a.cfg"; }},
      {{"-ConfigFile", "a.cfg"}, [](auto& o) { return o.configFile == "a.cfg"; }},
      {{"-CFGFILE", "a.cfg"}, [](auto& o) { return o.configFile == "a.cfg"; }},
      {{"/cfg", "a.cfg"}, [](auto& o) { return o.configFile == "a.cfg"; }},
      {{"-l"}, [](auto& o) { return o.local; }},
      {{"/LOCAL"}, [](auto& o) { return o.local; }},
      {{"-D", "/bbs/node3"}, [](auto& o) { return o.dropPath == "/bbs/node3"; }},
      {{"-dropfile", "DOOR.SYS"}, [](auto& o) { return o.dropPath == "DOOR.SYS"; }},
      {{"-N", "7"}, [](auto& o) { return o.node == 7; }},
      {{"/node", "12"}, [](auto& o) { return o.node == 12; }},
      {{"-B", "38400"}, [](auto& o) { return o.baudRate == 38400; }},
      {{"-BPS", "2400"}, [](auto& o) { return o.baudRate == 2400; }},
      {{"-baud", "9600"}, [](auto& o) { return o.baudRate == 9600; }},
      {{"-P", "0"}, [](auto& o) { return o.comPort == 1; }},
      {{"-PORT", "COM2"}, [](auto& o) { return o.comPort == 2; }},
      {{"-p", "1"}, [](auto& o) { return o.comPort == 2; }},
      {{"-ADDRESS", "3F8"}, [](auto& o) { return o.dosHardware.size() == 1; }},
      {{"-IRQ", "4", "-NOFOSSIL", "-NOFIFO"}, [](auto& o) { return o.dosHardware.size() == 3; }},
      {{"-MAXTIME", "30"}, [](auto& o) { return o.maxTimeMinutes == 30; }},
      {{"-MAXTIME", "99999999999"}, [](auto& o) { return o.maxTimeMinutes == 1440; }},
      {{"-SILENT"}, [](auto& o) { return o.silent; }},
      {{"-G"}, [](auto& o) { return o.graphics == true; }},
      {{"-GRAPHICS", "0"}, [](auto& o) { return o.graphics == false; }},
      {{"-g", "n"}, [](auto& o) { return o.graphics == false; }},
      {{"-G", "-L"}, [](auto& o) { return o.graphics == true && o.local; }},
      {{"-TIMELEFT", "45"}, [](auto& o) { return o.timeLeftMinutes == 45; }},
      {{"-SECURITY", "30"}, [](auto& o) { return o.securityLevel == 30; }},
      {{"-PERSONALITY", "Standard"}, [](auto& o) { return o.personality == "Standard"; }},
      {{"-HANDLE", "Dice", "Roller"}, [](auto& o) { return o.handle == "Dice Roller"; }},
      {{"-SOCKET", "5", "-NOTELNET"}, [](auto& o) { return o.socketDescriptor == 5 && o.noTelnet; }},
      {{"-SERIAL", "/dev/ttyS0"}, [](auto& o) { return o.serialDevice == "/dev/ttyS0"; }},
      {{"-UTF8"}, [](auto& o) { return o.utf8 == true; }},
      {{"-CP437"}, [](auto& o) { return o.utf8 == false; }},
      {{"-DIAGNOSE"}, [](auto& o) { return o.diagnose; }},
      {{"stray", "-L", "words"}, [](auto& o) { return o.local; }},
  };
  for (const Case& c : cases) {
    doorControl = DoorControl();
    EXPECT_EQ(Parse(c.words), -1) << c.words.front();
    EXPECT_TRUE(c.check(Options())) << c.words.front() << " " << (c.words.size() > 1 ? c.words[1] : "");
  }
}

TEST_F(CommandLineTest, NamesJoinTheFollowingWordsUpToTheNextOptionWithinTheirLimits) {
  ASSERT_EQ(Parse({"-USERNAME", "Jane", "Q.", "Public", "-LOCATION", "Springfield,", "IL", "-BBSNAME", "The",
                   "Dice", "Den", "-N", "3"}),
            -1);
  EXPECT_EQ(Options().userName, "Jane Q. Public");
  EXPECT_EQ(Options().location, "Springfield, IL");
  EXPECT_EQ(Options().bbsName, "The Dice Den");
  EXPECT_EQ(Options().node, 3);

  // Given in UTF-8, they are kept in CP437 as the name prompt keeps them; CP437 stays as it is.
  doorControl = DoorControl();
  // Ü is C3 9C in UTF-8 and 9A in CP437, ö is C3 B6 and 94. A lone 82 is not valid UTF-8, and it
  // comes out unchanged.
  ASSERT_EQ(Parse({"-USERNAME", "Al", "\xc3\x9c", "-LOCATION", "K\xc3\xb6ln", "-BBSNAME", "Caf\x82"}), -1);
  EXPECT_EQ(Options().userName, "Al \x9a");
  EXPECT_EQ(Options().location, "K\x94ln");
  EXPECT_EQ(Options().bbsName, "Caf\x82");

  doorControl = DoorControl();
  // Two words of 30 join to 61 characters with the space between them, longer than the limits of
  // 35 and 39; one word of 30 is enough to pass the limit of 25.
  const std::string word(30, 'x');
  ASSERT_EQ(Parse({"-USERNAME", word, word, "-LOCATION", word, "-BBSNAME", word, word}), -1);
  EXPECT_EQ(Options().userName->size(), 35u);
  EXPECT_EQ(Options().location->size(), 25u);
  EXPECT_EQ(Options().bbsName->size(), 39u);
}

TEST_F(CommandLineTest, ANumberMayHaveSpacesAndASignAndIsBroughtWithinItsRange) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"-TIMELEFT", " 45 "}, {"-N", "-5"}, {"-P", "com2"}, {"-MAXTIME", "+30"}}) {
    doorControl = DoorControl();
    EXPECT_EQ(Parse(words), -1) << words[0] << " " << words[1];
    EXPECT_TRUE(Options().problem.empty()) << Options().problem;
  }
  // The options still come from the last list in the loop, so -MAXTIME +30 has to stay at its end.
  EXPECT_EQ(Options().maxTimeMinutes, 30);
}

TEST_F(CommandLineTest, HelpListsTheOptionsAndEndsWithErrorlevelOne) {
  for (const char* help : {"-?", "/H", "-help"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Parse({help}), 1);
    const std::string text = testing::internal::GetCapturedStdout();
    // rfind with position 0 finds a match only at the very start, so this asks that the text
    // begins with the heading.
    EXPECT_EQ(text.rfind("AVALIABLE COMMAND LINE OPTIONS \n(Some can be overriden by config/drop file)\n", 0), 0u);
    for (const char* listed : {"-CFGFILE", "-DROPFILE", "-GRAPHICS", "-TIMELEFT", "-SOCKET", "-SERIAL", "-UTF8"})
      EXPECT_NE(text.find(listed), std::string::npos) << listed;
    // The parser accepts -PERSONALITY, as the table of options above shows, but the help leaves it
    // out.
    EXPECT_EQ(text.find("-PERSONALITY"), std::string::npos);
  }
}

TEST_F(CommandLineTest, TheLongHelpAndVersionOptionsEndWithErrorlevelZero) {
  doorControl.programName = "Cubeclimber";
  testing::internal::CaptureStdout();
  EXPECT_EQ(Parse({"--help"}), 0);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(help.rfind("AVALIABLE COMMAND LINE OPTIONS", 0), 0u) << help;
  EXPECT_NE(help.find("  --version"), std::string::npos) << help;

  testing::internal::CaptureStdout();
  // The version ends the door even after another option, and its case does not matter.
  EXPECT_EQ(Parse({"-L", "--VERSION"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cubeclimber " CUBE_VERSION "\n");
}

TEST_F(CommandLineTest, TheConsoleOptionAttachesToTheNodesDoorOrSaysThatNoneRuns) {
  testing::internal::CaptureStderr();
  // No door is running for node 7 during the test, so attaching fails and the program ends with
  // errorlevel 1. The message is matched up to the socket's name, which carries the node number.
  EXPECT_EQ(Parse({"-CONSOLE", "7"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No door is running here for that node (door7.sock"), std::string::npos);
}

}  // namespace
