// The shared files a door reads and writes under the kit's locks: whole reads, appends and
// updates, a file held open for records, a file another open holds, and no lock left behind.
#include "doorkit/shared_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "doorkit/platform/shared_file.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace {

// GoogleTest makes a new fixture object for each test, so each has a scratch_ of its own and no
// file or lock passes from one test to the next. ReadFile goes round the kit with a plain stream,
// which lets a test compare what the kit reports with the bytes on disk.
class SharedFilesTest : public testing_support::DoorFixture {
 protected:
  std::string Path(const char* name) const { return scratch_.Path(name); }
  std::string ReadFile(const char* name) const {
    // Binary mode, so that the CR LF pairs the tests compare come back as they were written.
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testing_support::ScratchDirectory scratch_{"shared-files"};
};

TEST_F(SharedFilesTest, AppendsAndUpdatesMakeTheFileAndReadsFindItWhateverTheCaseOfItsName) {
  std::string contents = "unchanged";
  EXPECT_EQ(DoorReadSharedFile(Path("WALL.TXT"), contents), DoorFileResult::kNotFound);
  EXPECT_EQ(DoorAppendSharedFile(Path("WALL.TXT"), "one\r\n"), DoorFileResult::kDone);
  // A second spelling must land in the file the first append made. If it made a file of its own,
  // the update below would see only one of the two lines.
  EXPECT_EQ(DoorAppendSharedFile(Path("wall.txt"), "two\r\n"), DoorFileResult::kDone);
  EXPECT_EQ(DoorUpdateSharedFile(Path("Wall.Txt"),
                                 [](std::string& text) {
                                   EXPECT_EQ(text, "one\r\ntwo\r\n");
                                   text = "three\r\n" + text;
                                   return true;
                                 }),
            DoorFileResult::kDone);
  // A callback that returns false has its changed text discarded, yet the result is still kDone:
  // declining to write is not a failure. The read that follows proves the old text stayed.
  EXPECT_EQ(DoorUpdateSharedFile(Path("WALL.TXT"),
                                 [](std::string& text) {
                                   text = "thrown away";
                                   return false;
                                 }),
            DoorFileResult::kDone);
  ASSERT_EQ(DoorReadSharedFile(Path("wall.TXT"), contents), DoorFileResult::kDone);
  EXPECT_EQ(contents, "three\r\none\r\ntwo\r\n");
  EXPECT_EQ(ReadFile("WALL.TXT"), contents);
  // For a file that does not exist the callback starts from empty text, so += "made" leaves
  // exactly "made".
  EXPECT_EQ(DoorUpdateSharedFile(Path("NEW.TXT"),
                                 [](std::string& text) {
                                   text += "made";
                                   return true;
                                 }),
            DoorFileResult::kDone);
  EXPECT_EQ(ReadFile("NEW.TXT"), "made");
}

TEST_F(SharedFilesTest, AFileHeldByAnotherOpenIsBusyForTwentySecondsThenHadOnceReleased) {
  ASSERT_EQ(DoorAppendSharedFile(Path("WALL.TXT"), "one\r\n"), DoorFileResult::kDone);
  line->set_dropWhenDrained(false);  // the session is served while the open waits
  {
    // The lock lives in this block: open and held go at its closing brace, and the append after it
    // succeeds only because of that.
    doorkit::LockingOpen open(Path("WALL.TXT"), {.read = true, .write = true});
    ASSERT_EQ(open.Try(), doorkit::LockStep::kLocked);
    auto held = open.Take();
    std::string contents;
    const std::int64_t start = clock->MonotonicMs();
    EXPECT_EQ(DoorReadSharedFile(Path("WALL.TXT"), contents), DoorFileResult::kBusy);
    EXPECT_GE(clock->MonotonicMs() - start, 20000);
    // A busy append must leave nothing behind. The last check would otherwise find "two" twice.
    EXPECT_EQ(DoorAppendSharedFile(Path("WALL.TXT"), "two\r\n"), DoorFileResult::kBusy);
    EXPECT_EQ(DoorUpdateSharedFile(Path("WALL.TXT"), [](std::string&) { return true; }), DoorFileResult::kBusy);
  }
  EXPECT_EQ(DoorAppendSharedFile(Path("WALL.TXT"), "two\r\n"), DoorFileResult::kDone);
  EXPECT_EQ(ReadFile("WALL.TXT"), "one\r\ntwo\r\n");
}

TEST_F(SharedFilesTest, AFileHeldOpenTakesRecordsInPlaceAndATryWhileItIsHeldIsBusyAtOnce) {
  // The text passed last is what the new file starts with. Seek(4) then skips "AAAA" and two bytes
  // replace the first half of "BBBB", so the size stays 8.
  DoorSharedOpen made = DoorOpenSharedFile(Path("PLAYERS.DAT"), {.read = true, .write = true, .create = true, .exclusive = true},
                                           "AAAABBBB");
  ASSERT_TRUE(made) << made.failure;
  const std::int64_t start = clock->MonotonicMs();
  const DoorSharedOpen tried = DoorTryOpenSharedFile(Path("players.dat"), {.read = true});
  EXPECT_EQ(tried.result, DoorFileResult::kBusy);
  EXPECT_FALSE(tried.failure.empty());
  // Exact equality: unlike the waiting open, the try spends no time at all on the clock.
  EXPECT_EQ(clock->MonotonicMs(), start);
  ASSERT_TRUE(made.file->Seek(4));
  ASSERT_TRUE(made.file->Write("CC", 2));
  EXPECT_EQ(made.file->Size(), 8);
  // Closing ends the hold, so the kExists below comes from the file being there and not from a
  // lock.
  EXPECT_TRUE(made.file->Close());
  EXPECT_EQ(ReadFile("PLAYERS.DAT"), "AAAACCBB");  // the record in place, in what it was made with

  const DoorSharedOpen again = DoorTryOpenSharedFile(Path("PLAYERS.DAT"), {.write = true, .create = true, .exclusive = true});
  EXPECT_EQ(again.result, DoorFileResult::kExists);
  EXPECT_FALSE(again);
  const DoorSharedOpen missing = DoorOpenSharedFile(Path("NONE.DAT"), {.read = true});
  EXPECT_EQ(missing.result, DoorFileResult::kNotFound);
  EXPECT_NE(missing.failure.find("cannot be opened"), std::string::npos) << missing.failure;
}

TEST_F(SharedFilesTest, AFileThatCannotBeMadeIsAFailure) {
  std::string contents;
  // The same missing directory gives two results: an append has to make the file and fails, while
  // a read only reports that there is nothing to find.
  EXPECT_EQ(DoorAppendSharedFile(Path("no-such-directory/WALL.TXT"), "one"), DoorFileResult::kFailed);
  EXPECT_EQ(DoorUpdateSharedFile("", [](std::string&) { return true; }), DoorFileResult::kFailed);
  EXPECT_EQ(DoorReadSharedFile(Path("no-such-directory/WALL.TXT"), contents), DoorFileResult::kNotFound);
}

}  // namespace
