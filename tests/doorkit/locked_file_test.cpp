// The platform's shared-file opens, on every system: an open excludes every other open of the
// file until it closes, within one process as between processes.
#include "doorkit/platform/shared_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/scratch_directory.h"

namespace {

using doorkit::FileAccess;
using doorkit::LockingOpen;
using doorkit::LockStep;

class LockedFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return scratch_.Path(name); }
  void WriteFile(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Tries once and does not wait: a busy, missing or already existing file gives a null pointer,
  // which the tests check before use.
  std::unique_ptr<doorkit::LockedFile> Open(const char* name, FileAccess access) const {
    LockingOpen open(Path(name), access);
    return open.Try() == LockStep::kLocked ? open.Take() : nullptr;
  }

  testing_support::ScratchDirectory scratch_{"locked-file"};
};

TEST_F(LockedFileTest, AnOpenIsRefusedWhileAnotherHoldsTheFileAndHadOnceItCloses) {
  WriteFile("CB-USER.DAT", "old");
  auto holder = Open("CB-USER.DAT", {.read = true, .write = true});
  ASSERT_TRUE(holder);
  // This open does not take the lock yet; each Try is one attempt. The same object is refused
  // twice while holder has the file and succeeds after Close, and it then reads the new bytes, not
  // the old ones.
  LockingOpen waiting(Path("CB-USER.DAT"), {.read = true});
  EXPECT_EQ(waiting.Try(), LockStep::kBusy);
  EXPECT_EQ(waiting.Try(), LockStep::kBusy);
  ASSERT_TRUE(holder->Write("new", 3));
  ASSERT_TRUE(holder->Close());
  ASSERT_EQ(waiting.Try(), LockStep::kLocked);
  auto reader = waiting.Take();
  char bytes[8] = {};
  // Asks for 8 bytes and gets 3, the file's whole length: a short read at the end is a count, not
  // a failure.
  EXPECT_EQ(reader->Read(bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), "new");
}

TEST_F(LockedFileTest, OutcomesOfOpeningWhatIsThereAndWhatIsNot) {
  WriteFile("MONTH.DAT", "history");
  // The order matters: NONE.DAT has to be missing for the second case, because the third creates
  // it.
  struct Case {
    const char* name;
    FileAccess access;
    LockStep step;
  } const cases[] = {
      {"MONTH.DAT", {.read = true}, LockStep::kLocked},
      {"NONE.DAT", {.read = true}, LockStep::kNotFound},
      {"NONE.DAT", {.write = true, .create = true}, LockStep::kLocked},
      {"MONTH.DAT", {.write = true, .create = true, .exclusive = true}, LockStep::kExists},
      {"no-such-directory/NONE.DAT", {.write = true, .create = true}, LockStep::kNotFound},
  };
  for (const Case& c : cases) {
    LockingOpen open(Path(c.name), c.access);
    EXPECT_EQ(open.Try(), c.step) << c.name;
  }
  // A directory is no shared file.
  LockingOpen directory(scratch_.path().string(), {.read = true});
  EXPECT_NE(directory.Try(), LockStep::kLocked);
}

TEST_F(LockedFileTest, TruncatesAndAppendsOnlyUnderTheLock) {
  WriteFile("scores.tmp", "old");
  {
    auto emptied = Open("scores.tmp", {.write = true, .create = true, .truncate = true});
    ASSERT_TRUE(emptied);
    EXPECT_EQ(emptied->Size(), 0);
    ASSERT_TRUE(emptied->Write("one", 3));
  }
  {
    // The block above closed its file by destroying it, or this open would be refused.
    auto appended = Open("scores.tmp", {.write = true, .append = true});
    ASSERT_TRUE(appended);
    // Even after a seek to the start, an append open writes at the end: 3 bytes and 4 more make 7,
    // and "one" survives.
    ASSERT_TRUE(appended->Seek(0));
    ASSERT_TRUE(appended->Write(" two", 4));
    EXPECT_EQ(appended->Size(), 7);
  }
  EXPECT_EQ(ReadFile("scores.tmp"), "one two");
}

TEST_F(LockedFileTest, AFileDeletedUnderTheLockIsGoneForTheOpenThatWaited) {
  WriteFile("scores.tmp", "old");
  auto holder = Open("scores.tmp", {.read = true, .write = true});
  ASSERT_TRUE(holder);
  // This open is refused before the deletion and tried again after it. It must look the name up
  // afresh then, not lock the file that has gone, and without create it reports that nothing is
  // there.
  LockingOpen waiting(Path("scores.tmp"), {.read = true});
  EXPECT_EQ(waiting.Try(), LockStep::kBusy);
  ASSERT_TRUE(holder->Delete());
  ASSERT_TRUE(holder->Close());
  EXPECT_EQ(waiting.Try(), LockStep::kNotFound);
}

// The file is written in lower case and opened in upper case, which has to work on file systems
// that tell the two apart as well.
TEST_F(LockedFileTest, NamesMatchWithoutRegardToCase) {
  WriteFile("cb-user.dat", "players");
  auto opened = Open("CB-USER.DAT", {.read = true});
  ASSERT_TRUE(opened);
  char bytes[16] = {};
  // Read fills the buffer before the string is built, since both arguments are evaluated before
  // the constructor runs; its result is the string's length.
  EXPECT_EQ(std::string(bytes, opened->Read(bytes, sizeof bytes)), "players");
}

}  // namespace
