// The command line and the rules of the editor's settings: what the keyword hook keeps,
// option D's limit, option G's derived name and CBCFG.SAV's slots.
#include <gtest/gtest.h>

#include <string>

#include "cfgtool/config_module.h"
#include "cfgtool/editor_settings.h"
#include "cfgtool/menu_options.h"
#include "cfgtool/save_file.h"

namespace cfgtool {
namespace {

// The pairs sit on both sides of the limit, 40 and 41, and cover three ways of saying none: "0",
// "00" and an empty text. "00" shows that the value counts and not the spelling.
TEST(GamesPerDayRule, CapsAt40ThenTurnsNoneInto1) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "1"}, {"", "1"}, {"00", "1"}, {"41", "40"}, {"99", "40"}, {"40", "40"}, {"5", "5"}, {"1", "1"},
  };
  for (const auto& [typed, kept] : cases) EXPECT_EQ(LimitedGamesPerDay(typed), kept) << typed;
}

// The last three letters decide, in upper, lower or mixed case, and the dot before them stays:
// "top.ans" gives "top.". "ANS" alone leaves an empty name, and "AN" is too short to have the
// ending, so it comes back unchanged.
TEST(AsciiBulletinRule, DropsAnAnsEndingOrKeepsTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\BBS\\TOP.ANS", "C:\\BBS\\TOP."}, {"top.ans", "top."},   {"C:\\BBS\\TOP.TXT", "C:\\BBS\\TOP.TXT"},
      {"ANS", ""},                           {"ans", ""},           {"", ""},
      {"AN", "AN"},                          {"/bbs/top.AnS", "/bbs/top."},
  };
  for (const auto& [ansi, ascii] : cases) EXPECT_EQ(DerivedAsciiBulletin(ansi), ascii) << ansi;
}

class EditorKeywordTest : public ::testing::Test {
 protected:
  // The keyword hook writes into one global settings object, so each test starts from a fresh one;
  // otherwise values from an earlier test could satisfy or spoil the checks for empty settings.
  void SetUp() override { editorSettings = EditorSettings{}; }
};

TEST_F(EditorKeywordTest, KeepsItsKeywordsAndIgnoresTheRest) {
  ReadEditorKeyword("GAMESPERDAY", "7");
  ReadEditorKeyword("SYSOPNAME", "Ada Sysop");
  ReadEditorKeyword("SYSTEMNAME", "The Cube");
  ReadEditorKeyword("ANSIBULLETIN", "top.ans");
  ReadEditorKeyword("ASCIIBULLETIN", "top.asc");
  ReadEditorKeyword("MAXIMUMDOORTIME", "45");
  ReadEditorKeyword("INACTIVITYTIMEOUT", "300");
  ReadEditorKeyword("RECEIVEBUFFER", "512");
  ReadEditorKeyword("TRANSMITBUFFER", "2048");
  ReadEditorKeyword("SWAPPINGDIR", "/tmp");
  // The keyword counts by being present: its value is empty, yet the flag must be set.
  ReadEditorKeyword("SWAPPINGNOEMS", "");
  ReadEditorKeyword("LOCKEDBPS", "19200");
  ReadEditorKeyword("CUSTOMFILENAME", "EXAMPLE.DEF");
  ReadEditorKeyword("NODE", "4");
  const EditorSettings& s = editorSettings;
  EXPECT_EQ(s.gamesPerDay, "7");
  EXPECT_EQ(s.sysopName, "Ada Sysop");
  EXPECT_EQ(s.systemName, "The Cube");
  EXPECT_EQ(s.ansiBulletin, "top.ans");
  EXPECT_EQ(s.asciiBulletin, "top.asc");
  EXPECT_EQ(s.maxDoorTime, "45");
  EXPECT_EQ(s.inactivityTimeout, "300");
  EXPECT_EQ(s.receiveBuffer, "512");
  EXPECT_EQ(s.transmitBuffer, "2048");
  EXPECT_EQ(s.swappingDir, "/tmp");
  EXPECT_TRUE(s.swappingNoEms);
  // Guards against one swapping keyword setting the other's flag.
  EXPECT_FALSE(s.swappingDisable);
  // The kit's own keywords that the module does not keep fill nothing.
  EXPECT_TRUE(s.lockedBps.empty());
  EXPECT_TRUE(s.node.empty());
}

// The start of the value is kept and the rest dropped: 70 letters leave 61, and 13 digits leave
// the first nine. Each limit is one less than the setting's slot in the save file, 62 and 10
// bytes, which leaves room for the zero.
TEST_F(EditorKeywordTest, AValueLongerThanItsSettingKeepsTheCapacity) {
  ReadEditorKeyword("SYSOPNAME", std::string(70, 's').c_str());
  ReadEditorKeyword("GAMESPERDAY", "1234567890123");
  EXPECT_EQ(editorSettings.sysopName.view(), std::string(61, 's'));
  EXPECT_EQ(editorSettings.gamesPerDay, "123456789");
}

TEST_F(EditorKeywordTest, DefaultsFillOnlyEmptySettings) {
  // Set before the defaults are applied, to a value other than the default, so that an overwrite
  // would be noticed.
  editorSettings.maxDoorTime = "90";
  ApplyDefaults(editorSettings);
  EXPECT_EQ(editorSettings.gamesPerDay, "2");
  EXPECT_EQ(editorSettings.bbsDir, "C:\\BBS");
  EXPECT_EQ(editorSettings.node, "1");
  EXPECT_EQ(editorSettings.maxDoorTime, "90");
  EXPECT_EQ(editorSettings.inactivityTimeout, "180");
  // The sysop's name has no default, so it stays empty for the sysop to fill in.
  EXPECT_TRUE(editorSettings.sysopName.empty());
}

// Six slots follow each other without gaps, at offsets 0, 62, 72, 83, 94 and 104, and the last one
// ends at byte 114. Changing the capacity of one setting would shift every slot after it and make
// existing files unreadable.
TEST(SaveFileSlots, EachSlotIsItsSettingsWholeBuffer) {
  EditorSettings s;
  s.bbsDir = "C:\\BBS";
  s.node = "12";
  s.lockedBps = "19200";
  s.comPort = "2";
  s.maxDoorTime = "60";
  s.inactivityTimeout = "180";
  const std::string bytes = SaveFileBytes(s);
  // An assertion that ends the test, because substr below throws if an offset lies beyond the end
  // of the bytes.
  ASSERT_EQ(bytes.size(), kSaveFileSize);
  const auto slot = [&bytes](std::size_t offset, std::string_view text, std::size_t width) {
    std::string expected(text);
    // Pads the expected text with zeros to the full width, so stray bytes after a slot's text fail
    // the comparison as well.
    expected.resize(width, '\0');
    return bytes.substr(offset, width) == expected;
  };
  EXPECT_TRUE(slot(0, "C:\\BBS", 62));
  EXPECT_TRUE(slot(62, "12", 10));
  EXPECT_TRUE(slot(72, "19200", 11));
  EXPECT_TRUE(slot(83, "2", 11));
  EXPECT_TRUE(slot(94, "60", 10));
  EXPECT_TRUE(slot(104, "180", 10));

  // Read into fresh settings, so the values checked can only come from the bytes and not from
  // those set above.
  EditorSettings read;
  ReadSaveFileBytes(bytes, read);
  EXPECT_EQ(read.bbsDir, "C:\\BBS");
  EXPECT_EQ(read.node, "12");
  EXPECT_EQ(read.lockedBps, "19200");
  EXPECT_EQ(read.comPort, "2");
  EXPECT_EQ(read.maxDoorTime, "60");
  EXPECT_EQ(read.inactivityTimeout, "180");
}

TEST(SaveFileSlots, DamagedFilesGiveTextsWithinTheirSlots) {
  // A slot without a zero byte is cut to its setting's capacity; bytes after the zero mean
  // nothing; a slot the file does not hold whole leaves its setting alone.
  std::string bytes(62, 'x');
  // The length is given because the text contains a zero, at which a plain literal would end. Its
  // ten bytes fill the second slot exactly.
  bytes += std::string("7\0garbage!", 10);
  // Four bytes of an eleven-byte slot, so the file ends inside it.
  bytes += "1920";
  EditorSettings read;
  // Differs from the cut-off "1920", so the check below can tell a setting left alone from one
  // filled with part of a slot.
  read.lockedBps = "2400";
  ReadSaveFileBytes(bytes, read);
  // All 62 bytes of the slot are letters, and the last is dropped to stay within the capacity of
  // 61.
  EXPECT_EQ(read.bbsDir.view(), std::string(61, 'x'));
  EXPECT_EQ(read.node, "7");
  EXPECT_EQ(read.lockedBps, "2400");
}

TEST(CommandLine, WithoutANameWithAnOptionOrWithOneTooLongNothingStarts) {
  char program[] = "cbcfg";
  // 80 characters, one more than the longest name accepted.
  std::string longName(80, 'x');
  char* none[] = {program, nullptr};
  char* tooLong[] = {program, longName.data(), nullptr};

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunConfigModule(1, none), 1);
  // The whole message is compared, so a change to its wording or line breaks has to be made here
  // too.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\nCBCFG.EXE requires a configuration file to be specified.  Example:\n\n"
            "\"CBCFG CUBECLMB.CFG\"    will load CUBECLMB.CFG.\n");

  // A request for help is no file name: nothing named "-?" or "/?" is made.
  for (std::string option : {"-?", "-h", "--help", "/?", "/help"}) {
    // The loop holds each option as its own string because the argument list needs writable
    // characters, which a literal doesn't offer.
    char* help[] = {program, option.data(), nullptr};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunConfigModule(2, help), 1) << option;
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("requires a configuration file"), std::string::npos)
        << option;
  }

  ::testing::internal::CaptureStderr();
  // This refusal goes to the error stream, unlike the usage text, which goes to standard output;
  // both return 1.
  EXPECT_EQ(RunConfigModule(2, tooLong), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cbcfg: the configuration file's name is longer than 79 characters.\n");
}

}  // namespace
}  // namespace cfgtool
