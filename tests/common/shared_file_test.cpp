/*
 * Checks how shared files are opened, waited for, deleted and replaced, in a scratch directory
 * made afresh for each test. Hold starts a second process that opens a file and signals; the test
 * then makes its own call on the same name, and the contents found afterwards tell which side came
 * first. A child reports failure by its exit status, which Finish turns into true or false. Waits
 * for a child that lets go by itself run on the system clock, while the twenty-second refusal runs
 * on the fixture's clock.
 */
#include "common/shared_file.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <optional>
#include <string>

#include "common/file_failure.h"
#include "common/replace_whole.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/clock.h"
#include "other_node.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using common_testing::OtherNode;
using common_testing::SleepMs;

// Gives each test an empty directory of its own on top of the door fixture. The directory is made
// after the base is set up and removed before the base is torn down, so files held by the test
// must be closed or go out of scope by the end of its body.
class SharedFileTest : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    line->set_dropWhenDrained(false);  // the caller stays while a node waits for a file
    scratch_.emplace("shared");
    dir_ = scratch_->path();
  }
  void TearDown() override {
    scratch_.reset();
    DoorFixture::TearDown();
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void WriteFile(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A missing file gives nullopt and an empty one an empty string, so a test can tell the two
  // apart.
  std::optional<std::string> ReadFile(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A directory is listed in no fixed order, so a test that expects several names has to sort them
  // first.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }
  // Reads from the current position, not from the start, and at most 4096 bytes, which is more
  // than these tests store.
  static std::string ReadAll(SharedFile& file) {
    std::string bytes(4096, '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
  }
  // Waits in real time, for tests where another process lets go after a while.
  void UseSystemClock() {
    doorkit::InstallClock(doorkit::MakeSystemClock());
    // The fixture's clock no longer drives the kit, so a test that has switched must not measure
    // time through this pointer.
    clock = nullptr;
  }

  // Another node opens the file, and once the test knows it holds it: with `heldFor` 0 it
  // holds it until the test lets go; otherwise for that many real milliseconds, then runs
  // `then` on it (a failure there ends the child with status 4) and closes it.
  std::unique_ptr<OtherNode> Hold(const char* name, int heldFor,
                                  std::function<bool(SharedFile&)> then = {}) {
    auto node = std::make_unique<OtherNode>([this, name, heldFor, then](OtherNode& self) {
      auto held = OpenWithRetry(Path(name), "r+b");
      // _Exit ends the child at once without running the test framework's exit handlers, and any
      // status but 0 makes Finish return false.
      if (!held) std::_Exit(3);
      self.Signal();
      // Returning destroys `held` and so closes the file; with `heldFor` 0 neither the sleep nor
      // `then` is reached.
      if (heldFor == 0) return self.AwaitGo();
      SleepMs(heldFor);
      if (then && !then(*held.file)) std::_Exit(4);
    });
    // The child signals only after its open succeeded, so from here on the caller's own open is
    // sure to meet a held file.
    EXPECT_TRUE(node->AwaitSignal());
    // The child sleeps in real time, so the waiting side must count real time too; on the
    // fixture's clock the retry limit could run out before the child lets go. This comes after the
    // fork, so the child keeps the fixture's clock.
    if (heldFor != 0) UseSystemClock();
    return node;
  }

  std::optional<testing_support::ScratchDirectory> scratch_;
  fs::path dir_;
};

TEST_F(SharedFileTest, WaitsForTheHolderAndOpensOnceItCloses) {
  WriteFile("CB-USER.DAT", "old");
  // The holder writes just before it closes, so reading "new" shows that the open waited for the
  // whole 200 ms.
  auto node = Hold("CB-USER.DAT", 200, [](SharedFile& held) { return held.Write("new"); });
  auto opened = OpenWithRetry(Path("CB-USER.DAT"), "r+b");
  ASSERT_TRUE(opened);
  EXPECT_EQ(ReadAll(*opened.file), "new");
  EXPECT_TRUE(node->Finish());
}

TEST_F(SharedFileTest, EmptiesOnlyOnceTheHolderHasClosed) {
  WriteFile("scores.tmp", "old");
  // The holder makes the file "old and more", 12 bytes, at the very end of its hold. An open that
  // emptied the file before it had the lock would have that write land afterwards, and the size
  // would not be 0.
  auto node = Hold("scores.tmp", 200, [](SharedFile& held) { return held.Seek(3) && held.Write(" and more"); });
  auto opened = OpenWithRetry(Path("scores.tmp"), "wt");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened.file->Size(), 0);
  opened.file->Write("mine\n");
  EXPECT_TRUE(opened.file->Close());
  EXPECT_EQ(ReadFile("scores.tmp"), "mine\r\n");
  EXPECT_TRUE(node->Finish());
}

TEST_F(SharedFileTest, GivesUpAfterTwentySecondsOfTheKitsClockLeavingTheFileAsItWas) {
  const auto expectRefused = [&](const char* mode) {
    // Twenty seconds pass here on the fixture's clock, because Hold with 0 does not switch to the
    // system clock. The file is compared after each refusal since the "w" modes would empty it if
    // they truncated before they had the lock.
    const std::int64_t start = clock->MonotonicMs();
    const OpenResult result = OpenWithRetry(Path("CB-USER.DAT"), mode);
    EXPECT_FALSE(result) << mode;
    EXPECT_EQ(result.error, OpenError::kDenied) << mode;
    EXPECT_GE(clock->MonotonicMs() - start, 20000) << mode;
    EXPECT_LT(clock->MonotonicMs() - start, 20100) << mode;
    EXPECT_EQ(ReadFile("CB-USER.DAT"), "record") << mode;
  };
  WriteFile("CB-USER.DAT", "record");
  {
    auto node = Hold("CB-USER.DAT", 0);
    for (const char* mode : {"rb", "r+b", "wb", "wt", "w+b", "ab"}) expectRefused(mode);
    EXPECT_TRUE(node->Finish());
  }
  // Two opens within one process exclude each other as well.
  auto held = OpenWithRetry(Path("cb-user.dat"), "rb");
  ASSERT_TRUE(held);
  // The file is held for reading only and was opened under another spelling, yet a second open
  // still has to wait and is refused.
  expectRefused("wt");
}

TEST_F(SharedFileTest, FileDeletedWhileWaitingIsOpenedAfresh) {
  for (const bool recreate : {true, false}) {
    SCOPED_TRACE(recreate ? "recreated" : "deleted");
    WriteFile("CB-USER.DAT", "old");
    // The waiting open may already have found the old file when its name goes away. It has to look
    // the name up again: "fresh" must be read where a new file was made, and kNotFound returned
    // where none was. Reading "old" would mean it kept a file that no longer has a name.
    auto node = Hold("CB-USER.DAT", 200, [&](SharedFile& held) {
      if (!held.Delete()) return false;
      if (!recreate) return true;
      auto fresh = OpenWithRetry(Path("CB-USER.DAT"), "wb");
      return fresh && fresh.file->Write("fresh");
    });
    auto opened = OpenWithRetry(Path("CB-USER.DAT"), "r+b");
    if (recreate) {
      ASSERT_TRUE(opened);
      EXPECT_EQ(ReadAll(*opened.file), "fresh");
    } else {
      EXPECT_EQ(opened.error, OpenError::kNotFound);
    }
    EXPECT_TRUE(node->Finish());
  }
}

// Read, change and write back a counter, from two processes at once, making the file where
// none exists: no update may be lost, and the file is made once.
TEST_F(SharedFileTest, UpdatesFromTwoProcessesAreNeverLost) {
  constexpr int kRounds = 1000;
  // Switched before the child is forked, so both processes inherit the system clock and wait for
  // each other in real time.
  UseSystemClock();
  const auto count = [this] {
    for (int round = 0; round < kRounds; ++round) {
      OpenResult opened = OpenWithRetry(Path("CB-USER.DAT"), "r+b");
      // Both processes can find no file at the same moment. The exclusive mode lets one of them
      // make it; the other gets kExists and goes back to a plain open, so neither empties a file
      // the other has already counted in.
      if (opened.error == OpenError::kNotFound) opened = OpenWithRetry(Path("CB-USER.DAT"), "w+bx");
      if (opened.error == OpenError::kExists) opened = OpenWithRetry(Path("CB-USER.DAT"), "r+b");
      if (!opened) std::_Exit(3);
      // A file just made has nothing to read, so the counter stays 0 and the first round writes 1.
      unsigned counter = 0;
      opened.file->Read(&counter, sizeof counter);
      ++counter;
      // Reading left the position behind the counter, so without the seek the new value would be
      // added after the old one. The file stays open from the read to the write, which is what
      // keeps the other process from counting in between.
      if (!opened.file->Seek(0) || !opened.file->Write(&counter, sizeof counter)) std::_Exit(4);
    }
  };
  // The child waits until the test is about to count as well, so that the two loops overlap.
  OtherNode node([&](OtherNode& self) {
    self.AwaitGo();
    count();
  });
  node.Go();
  count();
  EXPECT_TRUE(node.Finish());
  auto opened = OpenWithRetry(Path("CB-USER.DAT"), "rb");
  ASSERT_TRUE(opened);
  unsigned counter = 0;
  EXPECT_EQ(opened.file->Read(&counter, sizeof counter), sizeof counter);
  // Two processes with 1000 rounds each must give 2000; an update lost to the other process would
  // leave less.
  EXPECT_EQ(counter, 2u * kRounds);
  EXPECT_EQ(Names(), std::vector<std::string>{"CB-USER.DAT"});
}

TEST_F(SharedFileTest, DeleteWaitsForTheHolder) {
  WriteFile("scores.tmp", "x");
  // Deleted under the holder, the child would end with status 4.
  auto node = Hold("scores.tmp", 200, [&](SharedFile&) { return fs::exists(Path("scores.tmp")); });
  // The name is spelled differently from the file on disk, so the delete has to match it without
  // regard to case as well as wait.
  EXPECT_TRUE(DeleteSharedFile(Path("SCORES.TMP")));
  EXPECT_TRUE(node->Finish());
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(DeleteSharedFile(Path("scores.tmp")));
}

TEST_F(SharedFileTest, NamesMatchWithoutRegardToCase) {
  WriteFile("CB-USER.DAT", "players");
  {
    // The inner scope closes the file, or the delete at the end would wait for this process's own
    // open.
    auto opened = OpenWithRetry(Path("cb-user.dat"), "r+b");
    ASSERT_TRUE(opened);
    EXPECT_EQ(ReadAll(*opened.file), "players");
  }
  // The result is a temporary, so the file is closed again at the end of the statement and the
  // next open does not have to wait for it.
  ASSERT_TRUE(OpenWithRetry(Path("month.scn"), "wt"));  // made under the spelling asked for
  ASSERT_TRUE(OpenWithRetry(Path("MONTH.SCN"), "wt").file->Write("winners"));
  EXPECT_EQ(ReadFile("month.scn"), "winners");
  EXPECT_EQ(OpenWithRetry(Path("Month.Scn"), "wbx").error, OpenError::kExists);

  EXPECT_TRUE(DeleteSharedFile(Path("cb-user.dat")));
  EXPECT_EQ(Names(), std::vector<std::string>{"month.scn"});
}

TEST_F(SharedFileTest, OpenOutcomesByMode) {
  struct Case {
    bool exists;
    const char* mode;
    OpenError error;
    std::optional<std::string> after;  // the file after writing "de\n" and closing
  };
  // Opening with "r+b" keeps the contents and writes from the start, so "de\n" over "abcdef"
  // leaves "de\ndef", while "ab" writes after the end. A mode that is not understood gives kOther
  // and leaves the file alone, even one that begins like a valid mode, such as "wbt".
  const Case cases[] = {
      {false, "r+b", OpenError::kNotFound, std::nullopt},
      {false, "rb", OpenError::kNotFound, std::nullopt},
      {false, "wt", OpenError::kNone, "de\r\n"},
      {false, "w+bx", OpenError::kNone, "de\n"},
      {true, "w+bx", OpenError::kExists, "abcdef"},
      {true, "wb", OpenError::kNone, "de\n"},
      {true, "w+b", OpenError::kNone, "de\n"},
      {true, "r+b", OpenError::kNone, "de\ndef"},
      {true, "rb+", OpenError::kNone, "de\ndef"},
      {true, "ab", OpenError::kNone, "abcdefde\n"},
      {true, "rq", OpenError::kOther, "abcdef"},
      {true, "wbt", OpenError::kOther, "abcdef"},
      {true, "r+x", OpenError::kOther, "abcdef"},
      {true, "", OpenError::kOther, "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.exists ? " on a file" : " on no file"));
    fs::remove(Path("MONTH.DAT"));
    if (c.exists) WriteFile("MONTH.DAT", "abcdef");
    OpenResult result = OpenWithRetry(Path("MONTH.DAT"), c.mode);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(static_cast<bool>(result), c.error == OpenError::kNone);
    if (result) {
      EXPECT_TRUE(result.file->Write("de\n"));
      EXPECT_TRUE(result.file->Close());
    }
    EXPECT_EQ(ReadFile("MONTH.DAT"), c.after);
  }
}

// What can be planted at a file's name: a directory, a FIFO (whose open would wait for a peer
// for good), a link to a file elsewhere, a link to nothing, and a copy of the null device where
// the test may make one.
class PlantedNames {
 public:
  explicit PlantedNames(const fs::path& dir) : dir_(dir) {
    fs::create_directory(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "target", std::ios::binary) << "not the door's";
    fs::create_directory(dir / "directory");
    EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "elsewhere" / "target", dir / "link");
    fs::create_symlink(dir / "elsewhere" / "nothing", dir / "dangling");
    // The second string is the wording the failure report must use. A link is named as a link
    // whether or not its target exists, so the check must not depend on where it leads.
    names_ = {{"directory", "a directory"}, {"fifo", "a FIFO"}, {"link", "a symbolic link"}, {"dangling", "a symbolic link"}};
    if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) names_.push_back({"null", "a device"});
  }
  struct Planted {
    const char* name;
    const char* kind;
  };
  const std::vector<Planted>& names() const { return names_; }
  // Nothing was written through a link, and nothing made where one leads.
  void ExpectUntouched() const {
    std::ifstream in(dir_ / "elsewhere" / "target", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the door's");
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "nothing"));
    // symlink_status looks at the name itself. Plain status would follow "link" to its regular
    // target and fail here, although nothing had been replaced.
    for (const Planted& planted : names_) EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(dir_ / planted.name)));
  }

 private:
  fs::path dir_;
  std::vector<Planted> names_;
};

TEST_F(SharedFileTest, RefusesWhatIsNotAPlainFileAtOnceNamingItNeverFollowingALink) {
  const PlantedNames planted(dir_);
  for (const auto& [name, kind] : planted.names()) {
    for (const char* mode : {"rb", "r+b", "wt", "ab", "w+b"}) {
      // kOther rather than kDenied, the result of waiting out the retry limit, shows that the name
      // was refused for what it is.
      EXPECT_EQ(OpenWithRetry(Path(name), mode).error, OpenError::kOther) << name << " " << mode;
      EXPECT_NE(FileFailureReport(name).find(std::string(name) + " in " + dir_.string() +
                                             " cannot be opened: it is " + kind),
                std::string::npos)
          << FileFailureReport(name);
    }
  }
  planted.ExpectUntouched();
}

TEST_F(SharedFileTest, NewFilesTakeMode0666LessTheUmask) {
  const mode_t before = ::umask(002);
  // Only the outcome is kept, so that the umask, which belongs to the whole process, is restored
  // before an assertion can leave the test.
  const bool opened = static_cast<bool>(OpenWithRetry(Path("MONTH.DAT"), "wb"));
  ::umask(before);
  ASSERT_TRUE(opened);
  // 0666 without the bits of 002 is 0664.
  EXPECT_EQ(fs::status(Path("MONTH.DAT")).permissions(), static_cast<fs::perms>(0664));
  EXPECT_EQ(Names(), std::vector<std::string>{"MONTH.DAT"});  // nothing left beside it
}

TEST_F(SharedFileTest, TextModesStoreLineBreaksAsCrLf) {
  const std::string text = "one\ntwo\r\nthree\n";
  // A "\r" already in the text is not taken as half of a line break: each "\n" gets its own, so
  // "two\r\n" is stored as "two\r\r\n" and reads back unchanged.
  ASSERT_TRUE(OpenWithRetry(Path("bulletin.asc"), "wt").file->Write(text));
  EXPECT_EQ(ReadFile("bulletin.asc"), "one\r\ntwo\r\r\nthree\r\n");
  auto asText = OpenWithRetry(Path("bulletin.asc"), "rt");
  ASSERT_TRUE(asText);
  EXPECT_EQ(ReadAll(*asText.file), text);
  // The position counts stored bytes, 5 + 6 + 7 = 18, not the 15 characters handed out.
  EXPECT_EQ(asText.file->Tell(), 18);
}

TEST_F(SharedFileTest, ReadsAndWritesAtAnyPosition) {
  auto opened = OpenWithRetry(Path("CB-USER.DAT"), "w+b");
  ASSERT_TRUE(opened);
  SharedFile& file = *opened.file;
  ASSERT_TRUE(file.Write("0123456789"));
  ASSERT_TRUE(file.Seek(2));
  char three[3];
  ASSERT_EQ(file.Read(three, 3), 3u);
  EXPECT_EQ(std::string(three, 3), "234");
  // Reads and writes share one position and need no seek between them. After three bytes from
  // offset 2 the write starts at 5, replaces "56" and ends at 7, and the size stays 10.
  ASSERT_TRUE(file.Write("ab"));
  EXPECT_EQ(file.Tell(), 7);
  EXPECT_EQ(file.Size(), 10);
  ASSERT_TRUE(file.Seek(0));
  EXPECT_EQ(ReadAll(file), "01234ab789");
}

TEST_F(SharedFileTest, AFileReplacedWholeTakesTheOldOnesSpellingAndLeavesNoPrivateName) {
  WriteFile("Bulletin.ANS", "old contents\r\n");
  // The path is in lower case, but the file on disk keeps its own spelling and no second file
  // appears beside it.
  ASSERT_TRUE(ReplaceFileWhole(Path("bulletin.ans"), "new\nlines\n", LineEnds::kCrLf));
  EXPECT_EQ(ReadFile("Bulletin.ANS"), "new\r\nlines\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"Bulletin.ANS"});
  // Here no file exists yet, so the call makes it, and kAsWritten stores "\n" without a "\r".
  ASSERT_TRUE(ReplaceFileWhole(Path("new.json"), "{\n}", LineEnds::kAsWritten));
  EXPECT_EQ(ReadFile("new.json"), "{\n}");
}

TEST_F(SharedFileTest, AFileThatCannotBeReplacedStaysAsItWasAndTheReasonIsKept) {
  const PlantedNames planted(dir_);
  for (const auto& [name, kind] : planted.names()) {
    EXPECT_FALSE(ReplaceFileWhole(Path(name), "screen", LineEnds::kCrLf)) << name;
    const std::string report = FileFailureReport(name);
    EXPECT_NE(report.find(std::string(name) + " in " + dir_.string() + " cannot be replaced: it is " + kind),
              std::string::npos)
        << report;
  }
  planted.ExpectUntouched();
  EXPECT_TRUE(fs::is_directory(Path("directory")));
  // The one name more than those planted is the "elsewhere" directory, which the list does not
  // contain.
  EXPECT_EQ(Names().size(), planted.names().size() + 1);  // no private name left behind
  EXPECT_EQ(FileFailureReport("CB-USER.DAT"), "File error: CB-USER.DAT");  // noted for another file

  fs::create_directory(Path("month.scn"));  // a directory the rename itself refuses, too
  EXPECT_FALSE(ReplaceFileWhole(Path("month.scn"), "screen", LineEnds::kCrLf));
  // The failure was noted for "month.scn" and is found under another spelling, so reports match
  // names without regard to case too.
  EXPECT_NE(FileFailureReport("MONTH.SCN").find("cannot be replaced: it is a directory"), std::string::npos);
}

TEST_F(SharedFileTest, AnOpenThatWaitedForAFileReplacedWholeOpensTheNewOne) {
  WriteFile("MONTH.DAT", "old");
  // After the replacement the name leads to a new file, while the waiting open may still have the
  // old one in hand. It must notice this once the holder closes, or it would read "old".
  auto node = Hold("MONTH.DAT", 200, [](SharedFile& held) { return held.ReplaceWhole("new") && held.Close(); });
  auto opened = OpenWithRetry(Path("MONTH.DAT"), "r+b");
  ASSERT_TRUE(opened);
  EXPECT_EQ(ReadAll(*opened.file), "new");
  EXPECT_TRUE(node->Finish());
}

TEST_F(SharedFileTest, PrivateNamesOfProcessesThatNoLongerRunAreRemoved) {
  // A process that has ended, and one that runs (this one).
  const pid_t ended = ::fork();
  // The child leaves at once so that it does not run the rest of the test; after waitpid its
  // number belongs to no running process.
  if (ended == 0) std::_Exit(0);
  ::waitpid(ended, nullptr, 0);
  // The spelling differs from the file made below, so leftovers are matched without regard to
  // case.
  const std::string dead = ".cb-user.dat." + std::to_string(ended) + ".3.new";
  const std::string alive = ".CB-USER.DAT." + std::to_string(::getpid()) + ".99.new";
  // Only the first of these may go: the second belongs to a running process, the third has no
  // process number in its name, and the last has nothing to do with the file.
  for (const std::string& name : {dead, alive, std::string(".CB-USER.DAT.old.new"), std::string("notes.txt")})
    WriteFile(name.c_str(), "x");
  // Making the file is also what clears away the leftovers; no separate call does it.
  auto made = MakeSharedFile(Path("CB-USER.DAT"), "header");
  ASSERT_TRUE(made);
  EXPECT_EQ(ReadAll(*made.file), "header");
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".CB-USER.DAT." + std::to_string(::getpid()) + ".99.new",
                                              ".CB-USER.DAT.old.new", "CB-USER.DAT", "notes.txt"}));
  EXPECT_EQ(MakeSharedFile(Path("cb-user.dat"), "other").error, OpenError::kExists);
}

}  // namespace
}  // namespace common
