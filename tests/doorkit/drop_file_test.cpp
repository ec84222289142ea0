/*
 * Feeds drop files to the parser, both samples from the test data and texts built here, and checks
 * the caller details that come out. FormatOfFileName or FormatOfContents tells the format, and
 * ParseDropFile returns either info or an error text. The samples under "written" are checked
 * against the kWritten table, those under "damaged" against the reason for refusing them. The
 * built texts cover units of time, overflow, custom layouts and screen details.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "doorkit/dropfile/drop_file.h"
#include "doorkit/dropfile/text_fields.h"

namespace {

namespace fs = std::filesystem;
using doorkit::dropfile::CustomField;
using doorkit::dropfile::DropFormat;
using doorkit::dropfile::ParseDropFile;

fs::path DataDir() { return fs::path(CUBE_TEST_DATA_DIR) / "dropfiles"; }

// Binary mode, because the parser has to see the line ends and NUL bytes as they are. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr int kAny = -2;  // the field is not checked
// Stands for a node the file does not give: value_or puts it in place of an empty optional. It
// must differ from kAny, which skips the check altogether.
constexpr int kAbsent = -1;

// The table fills these by position, so their order must match its rows. Security level 30 and
// ANSI are the same in all samples and are checked in the loop instead.
struct Expected {
  std::string name, handle, location;
  int node;
  long secondsLeft;
  bool local;
};

// What each sample written by a BBS package says of the one caller (alias "Dice Roller", real
// name "Jane Q. Public" or "Jane Public", from Springfield, IL, security 30).
const std::map<std::string, Expected> kWritten = {
    {"enigma-bbs/node3/DOOR.SYS", {"Jane Q. Public", "Dice Roller", "Springfield, IL", 3, 15360, false}},
    {"enigma-bbs/node3/door32.sys", {"Jane Q. Public", "Dice Roller", "", 3, 546 * 60, false}},
    {"enigma-bbs/node3/DORINFO3.DEF", {"Dice", "", "Springfield, IL", kAbsent, 546 * 60, false}},
    {"enigma-bbs/node10/DORINFO0.DEF", {"Dice", "", "Springfield, IL", kAbsent, 546 * 60, false}},
    {"enigma-bbs/node12/DORINFOb.DEF", {"Dice", "", "Springfield, IL", kAbsent, 546 * 60, false}},
    {"x84/node3/DOOR.SYS", {"Dice Roller", "Dice Roller", "Springfield, IL", 3, 15360, false}},
    {"x84/node3/DOOR32.SYS", {"Dice Roller", "Dice Roller", "", 3, 256 * 60, false}},
    {"x84/node3/CALLINFO.BBS", {"Dice Roller", "", "Springfield, IL", kAny, 256 * 60, false}},
    {"x84/node3/DORINFO3.DEF", {"Dice Roller", "", "Springfield, IL", kAbsent, 256 * 60, false}},
    {"x84/node12/DORINFOB.DEF", {"Dice Roller", "", "Springfield, IL", kAbsent, 256 * 60, false}},
    {"wwiv/local/door.sys", {"Jane Public", "DICE ROLLER", "Springfield, IL", 3, 3600, true}},
    {"wwiv/local/door32.sys", {"Jane Public", "DICE ROLLER", "", 3, 3600, false}},
    {"wwiv/local/dorinfo1.def", {"Jane Public", "", "Springfield, IL", kAbsent, 3600, true}},
    {"wwiv/local/chain.txt", {"Jane Public", "DICE ROLLER", "", kAbsent, 1, true}},
    {"wwiv/local/callinfo.bbs", {"Jane Public", "", "", kAny, 3600, true}},
    {"wwiv/remote/door.sys", {"Jane Public", "DICE ROLLER", "Springfield, IL", 3, 0, false}},
    {"wwiv/remote/door32.sys", {"Jane Public", "DICE ROLLER", "", 3, 0, false}},
    {"wwiv/remote/dorinfo1.def", {"Jane Public", "", "Springfield, IL", kAbsent, 0, false}},
    {"wwiv/remote/chain.txt", {"Jane Public", "DICE ROLLER", "", kAbsent, 1, false}},
    {"wwiv/remote/callinfo.bbs", {"Jane Public", "", "", kAny, 0, false}},
};

TEST(DropFiles, EverySampleWrittenByABbsPackageGivesTheSameCaller) {
  // Counts the samples that were checked, so that a file missing from the directory shows at the
  // end as a number lower than the table's size.
  int read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(DataDir() / "written")) {
    if (!entry.is_regular_file()) continue;
    // Forward slashes on every platform, as in the table's keys.
    const std::string relative = fs::relative(entry.path(), DataDir() / "written").generic_string();
    const auto format = doorkit::dropfile::FormatOfFileName(entry.path().filename().string());
    if (!format) {
      EXPECT_EQ(entry.path().filename(), "pcboard.sys") << "a sample of no format the kit reads";
      continue;
    }
    const auto found = kWritten.find(relative);
    // Ends the test here, since found is used below; a new sample needs a row in the table.
    ASSERT_NE(found, kWritten.end()) << relative << " has no expected details";
    const Expected& want = found->second;
    const auto result = ParseDropFile(*format, ReadAll(entry.path()));
    ASSERT_TRUE(result.info) << relative << ": " << result.error;
    const auto& got = *result.info;
    EXPECT_EQ(got.callerName, want.name) << relative;
    EXPECT_EQ(got.callerHandle, want.handle) << relative;
    EXPECT_EQ(got.location, want.location) << relative;
    EXPECT_EQ(got.securityLevel, 30) << relative;
    if (want.node != kAny) {
      EXPECT_EQ(got.node.value_or(kAbsent), want.node) << relative;
    }
    EXPECT_EQ(got.secondsLeft, want.secondsLeft) << relative;
    EXPECT_EQ(got.local, want.local) << relative;
    EXPECT_TRUE(got.ansi.value_or(false)) << relative;
    ++read;
  }
  EXPECT_EQ(read, static_cast<int>(kWritten.size()));
}

// A drop file renamed (a BBS's own name for it, a sysop's copy) is known by its contents.
TEST(DropFiles, EachFormatIsKnownByItsContentsAndOtherTextByNone) {
  for (const auto& entry : fs::recursive_directory_iterator(DataDir() / "written")) {
    if (!entry.is_regular_file()) continue;
    const auto format = doorkit::dropfile::FormatOfFileName(entry.path().filename().string());
    // Both are optionals, so pcboard.sys, whose name gives no format, must not be recognised by
    // its contents either.
    EXPECT_EQ(doorkit::dropfile::FormatOfContents(ReadAll(entry.path())), format) << entry.path();
  }
  std::string exitinfo(2363, '\0');
  exitinfo[0] = '\x80';
  struct Case {
    std::string bytes;
    std::optional<DropFormat> format;
  };
  // Size matters for a binary file: 903 zero bytes pass as EXITINFO and 500 do not, and 903 is
  // also the least that the message for the damaged EXITINFO.BBS asks for. Text that is cut short,
  // or is a configuration file, must match no format.
  const Case cases[] = {
      {"Dice Den\nSam Sysop\n4\n3\n-1\n115200\nJane Public\nDice Roller\nSpringfield, IL\n30\n2700\nANSI\n"
       "CP437\n80\n25\n17\n2026-12-22 12:00\n192.0.2.1\nBBS 1.0\n",
       DropFormat::kBbsdev},
      {"7\nJane Public\nx\nx\n38400\n1\n45\nx\nx\nTRUE\n30\n", DropFormat::kSfdoors},
      {exitinfo, DropFormat::kExitinfo},
      {std::string(903, '\0'), DropFormat::kExitinfo},
      {std::string(500, '\0'), std::nullopt},
      {"; Cubeclimber\r\nGamesPerDay 5\r\nANSIBulletin top.ans\r\n", std::nullopt},
      {"2\n5\n38400\n", std::nullopt},  // DOOR32.SYS cut short
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doorkit::dropfile::FormatOfContents(c.bytes), c.format) << c.bytes.substr(0, 20);
}

TEST(DropFiles, DamagedFilesAreRefusedWithTheReason) {
  const std::map<std::string, std::string> expected = {
      {"DOOR.SYS", "the file ends after line 9; at least 20 lines were expected"},
      {"DOOR32.SYS", "the file is empty"},
      {"DORINFO1.DEF", "binary data"},
      {"CHAIN.TXT", "line 3 is longer than 512 characters"},
      {"EXITINFO.BBS", "the file has 200 bytes; at least 903 were expected"},
  };
  for (const auto& [name, message] : expected) {
    // The names in the table must be ones that FormatOfFileName knows, since its result is
    // dereferenced at once. The message is looked for within the error, which may say more around
    // it.
    const auto result = ParseDropFile(*doorkit::dropfile::FormatOfFileName(name), ReadAll(DataDir() / "damaged" / name));
    EXPECT_FALSE(result.info) << name;
    EXPECT_NE(result.error.find(message), std::string::npos) << name << ": " << result.error;
  }
}

TEST(DropFiles, FileNamesAreMatchedWithoutRegardToCaseAndDorinfoNamesTheNode) {
  EXPECT_EQ(doorkit::dropfile::FormatOfFileName("door32.sys"), DropFormat::kDoor32);
  EXPECT_EQ(doorkit::dropfile::FormatOfFileName("Chain.Txt"), DropFormat::kChainTxt);
  EXPECT_EQ(doorkit::dropfile::FormatOfFileName("dorinfo.def"), DropFormat::kDorinfo);
  EXPECT_FALSE(doorkit::dropfile::FormatOfFileName("DORINFO%.DEF"));
  struct Case {
    const char* name;
    int node;
  };
  // The character after DORINFO counts 1 to 9, then 0 for 10, then A to Z for 11 to 36: B is 10 +
  // 2 = 12 and Z is 10 + 26 = 36.
  for (const Case c : {Case{"DORINFO1.DEF", 1}, Case{"dorinfo9.def", 9}, Case{"DORINFO0.DEF", 10},
                       Case{"DORINFOA.DEF", 11}, Case{"DORINFOb.DEF", 12}, Case{"DORINFOZ.DEF", 36}}) {
    EXPECT_EQ(doorkit::dropfile::DorinfoNode(c.name), c.node) << c.name;
    // DorinfoName gives its letters in upper case, so a name with a lower-case letter cannot come
    // back the same.
    if (std::string_view(c.name).find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos) {
      EXPECT_EQ(doorkit::dropfile::DorinfoName(c.node), c.name);
    }
  }
}

TEST(DropFiles, TimeLeftIsReadWithoutOverflowInTheUnitsOfEachFormat) {
  struct Case {
    DropFormat format;
    std::string lineBefore;  // the lines before the time's line
    std::string time;
    std::string linesAfter;
    std::int64_t seconds;
  };
  const std::string door32Head = "2\n5\n38400\nBBS\n1\nJane\nJane\n30\n";
  const std::vector<Case> cases = {
      {DropFormat::kDoor32, door32Head, "60", "1\n3\n", 3600},
      {DropFormat::kDoor32, door32Head, "5400", "1\n3\n", 5400},  // seconds, as one writer gives them
      {DropFormat::kDoor32, door32Head, "-5", "1\n3\n", -300},
      {DropFormat::kDoor32, door32Head, "99999999999999999999999", "1\n3\n", INT64_MAX},
      {DropFormat::kChainTxt, std::string(15, '\n'), "   2225.78", "\n", 2225},
      {DropFormat::kDoorSys, std::string(17, '\n') + "32767\n", "99999999999999999999", "GR\n", INT64_MAX},
      {DropFormat::kDorinfo, std::string(11, '\n'), "-99999999999999999999", "", INT64_MIN},
  };
  for (const Case& c : cases) {
    const auto result = ParseDropFile(c.format, c.lineBefore + c.time + "\n" + c.linesAfter);
    ASSERT_TRUE(result.info) << c.time << ": " << result.error;
    EXPECT_EQ(result.info->secondsLeft, c.seconds) << c.time;
  }
}

TEST(DropFiles, ADoorSysPasswordIsNeverRead) {
  const std::string text = ReadAll(DataDir() / "written/enigma-bbs/node3/DOOR.SYS");
  // The search below means something only while the sample's password contains NOPE. info holds
  // its own values, so the pointers to its fields stay good after the temporary parse result is
  // gone.
  const auto info = *ParseDropFile(DropFormat::kDoorSys, text).info;
  for (const std::string* field : {&info.callerName, &info.callerHandle, &info.location, &info.sysopName, &info.bbsName})
    EXPECT_EQ(field->find("NOPE"), std::string::npos);
}

TEST(DropFiles, ACustomLayoutReadsItsLinesInOrder) {
  // One field for one line of the text below, in the same order; kIgnore keeps the place of a line
  // that is of no use.
  doorkit::dropfile::CustomLayout layout{"EXAMPLE.DEF",
                                         {CustomField::kSystemName, CustomField::kSysopFirstName,
                                          CustomField::kSysopLastName, CustomField::kComPort, CustomField::kModemBps,
                                          CustomField::kIgnore, CustomField::kUserFirstName, CustomField::kUserLastName,
                                          CustomField::kCity, CustomField::kAnsi, CustomField::kSecurity,
                                          CustomField::kMinutesLeft, CustomField::kSecondsLeft}};
  const auto result = ParseDropFile(DropFormat::kCustom,
                                    "Dice Den\r\nSam\r\nSysop\r\nCOM2\r\n38400 BAUD,N,8,1\r\n0\r\nJane\r\nPublic\r\n"
                                    "Springfield, IL\r\n1\r\n30\r\n1:30\r\n00:45\r\n",
                                    &layout);
  ASSERT_TRUE(result.info) << result.error;
  const auto& d = *result.info;
  EXPECT_EQ(d.bbsName, "Dice Den");
  EXPECT_EQ(d.sysopName, "Sam Sysop");
  EXPECT_EQ(d.comPort, 2);
  // Only the number at the front of "38400 BAUD,N,8,1" counts.
  EXPECT_EQ(d.baudRate, 38400);
  EXPECT_EQ(d.callerName, "Jane Public");
  EXPECT_EQ(d.location, "Springfield, IL");
  EXPECT_EQ(d.ansi, true);
  EXPECT_EQ(d.securityLevel, 30);
  // 1:30 is hours and minutes, so 90 minutes, and 00:45 adds 45 seconds: 5400 + 45 = 5445.
  EXPECT_EQ(d.secondsLeft, 90 * 60 + 45);
  EXPECT_FALSE(d.local);

  // One line where the layout asks for thirteen, so the file is refused.
  EXPECT_NE(ParseDropFile(DropFormat::kCustom, "Dice Den\r\n", &layout).error.find("ends after line 1;") , std::string::npos);
}

TEST(DropFiles, ABbsdevFileGivesItsEncodingAndScreenSize) {
  const auto result = ParseDropFile(DropFormat::kBbsdev,
                                    "Dice Den\nSam Sysop\n4\n2\n7\n115200\nJane Public\nDice Roller\nSpringfield, IL\n"
                                    "30\n2700\nANSI\nUTF-8\n132\n50\n17\n2026-12-22 12:00\n192.0.2.1\nBBS 1.0\n");
  ASSERT_TRUE(result.info) << result.error;
  EXPECT_EQ(result.info->utf8, true);
  EXPECT_EQ(result.info->screenColumns, 132);
  EXPECT_EQ(result.info->screenRows, 50);
  EXPECT_EQ(result.info->commType, 2);
  EXPECT_EQ(result.info->commHandle, 7);
  // Seconds already, so 2700 is not multiplied by 60.
  EXPECT_EQ(result.info->secondsLeft, 2700);
  EXPECT_EQ(result.info->node, 4);
}

}  // namespace
