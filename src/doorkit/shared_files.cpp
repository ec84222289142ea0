/*
 * Opens files shared between nodes under a lock and builds whole-file reads, appends and rewrites
 * on top. Both public opens go through Open, which can retry a LockingOpen while it is busy and
 * wraps the locked result in a DoorLockedFile. That class passes calls on to the platform's file,
 * keeps the kit's note of held files current and records why a write or replacement failed. The
 * whole-file operations open with waiting and let the DoorLockedFile's destructor end the open on
 * early returns. Their failures go through Logged, except a file missing on a read.
 */
#include "doorkit/shared_files.h"

#include "doorkit/door.h"
#include "doorkit/file_failures.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/shared_file.h"

namespace {

// OpenFailure spells this limit out as 20 seconds, so the two must change together.
constexpr std::int64_t kRetryLimitMs = 20000;
constexpr std::int32_t kRetryPauseMs = 5;  // yields the processor between tries

DoorFileResult ResultOf(doorkit::LockStep step) {
  switch (step) {
    case doorkit::LockStep::kLocked: return DoorFileResult::kDone;
    case doorkit::LockStep::kBusy: return DoorFileResult::kBusy;
    case doorkit::LockStep::kNotFound: return DoorFileResult::kNotFound;
    case doorkit::LockStep::kExists: return DoorFileResult::kExists;
    case doorkit::LockStep::kFailed: break;
  }
  return DoorFileResult::kFailed;
}

// Why the open did not lock the file, for the sysop.
std::string OpenFailure(const doorkit::LockingOpen& open, doorkit::LockStep step, bool waited) {
  switch (step) {
    case doorkit::LockStep::kLocked:
    case doorkit::LockStep::kExists: return "";  // the caller opens the one there
    case doorkit::LockStep::kBusy:
      return waited ? "stayed locked by another node for 20 seconds" : "is locked by another node";
    default: break;
  }
  if (open.found() != doorkit::FileKind::kMissing)
    return std::string("cannot be opened: it is ") + doorkit::KindName(open.found());
  return doorkit::FailureText(open.making() ? "cannot be made" : "cannot be opened", open.error());
}

// Opens and locks `path`; while another open holds the lock, serves the session between tries
// for up to 20 seconds of the kit's clock when `wait` is set.
DoorSharedOpen Open(std::string_view path, const DoorFileAccess& access, std::string_view initial, bool wait) {
  if (path.empty()) return {nullptr, DoorFileResult::kFailed, "cannot be opened: the name is empty"};
  doorkit::LockingOpen open(path, access);
  open.set_initialContents(initial);
  doorkit::LockStep step = open.Try();
  if (wait && step == doorkit::LockStep::kBusy) {
    doorkit::Clock& clock = DoorClock();
    const std::int64_t start = clock.MonotonicMs();
    // The clock is read before a try, not during it: at 19,999 ms another round of DoorKernel,
    // pause and try still runs, at 20,000 the loop ends with kBusy. Any other step ends it at
    // once, such as kNotFound when the holder deleted the file.
    while (step == doorkit::LockStep::kBusy && clock.MonotonicMs() - start < kRetryLimitMs) {
      DoorKernel();
      clock.Sleep(kRetryPauseMs);
      step = open.Try();
    }
  }
  if (step != doorkit::LockStep::kLocked) return {nullptr, ResultOf(step), OpenFailure(open, step, wait)};
  auto file = open.Take();
  if (!file) return {nullptr, DoorFileResult::kFailed, "cannot be opened"};
  return {std::make_unique<DoorLockedFile>(std::move(file)), DoorFileResult::kDone, ""};
}

// The result of an operation on the whole file, its failure in the kit's log. The operations
// that make the file report a missing folder as a failure.
DoorFileResult Logged(std::string_view path, DoorFileResult result, const std::string& failure) {
  if (result == DoorFileResult::kDone) return result;
  doorkit::LogEvent("Shared file " + std::string(path) + " " + failure);
  // DoorReadSharedFile returns its kNotFound before it gets here, so one that arrives comes from
  // an operation that makes files, and the caller gets kFailed.
  return result == DoorFileResult::kNotFound ? DoorFileResult::kFailed : result;
}

DoorFileResult ReadAll(DoorLockedFile& file, std::string& contents) {
  // Cleared before the seek, so that a failure does not leave the caller's old text behind.
  contents.clear();
  if (!file.Seek(0)) return DoorFileResult::kFailed;
  char buffer[4096];
  for (std::size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) contents.append(buffer, n);
  return DoorFileResult::kDone;
}

}  // namespace

DoorLockedFile::DoorLockedFile(std::unique_ptr<doorkit::LockedFile> file) : file_(std::move(file)) {
  // The path comes from file_, since the parameter has been moved from by now. The note is keyed
  // by this object's address, which stays fixed because the class can be neither copied nor moved.
  doorkit::NoteFileOpen(this, file_->path());
}

DoorLockedFile::~DoorLockedFile() { doorkit::NoteFileClosed(this); }

std::size_t DoorLockedFile::Read(void* into, std::size_t size) { return file_->Read(into, size); }
bool DoorLockedFile::Write(const void* bytes, std::size_t size) { return Written(file_->Write(bytes, size)); }
bool DoorLockedFile::Seek(long offset) { return file_->Seek(offset); }
long DoorLockedFile::Tell() { return file_->Tell(); }
long DoorLockedFile::Size() { return file_->Size(); }
bool DoorLockedFile::Flush() { return Written(file_->Flush()); }
bool DoorLockedFile::Truncate(long size) { return file_->Truncate(size); }
bool DoorLockedFile::Delete() { return file_->Delete(); }
const std::string& DoorLockedFile::path() const { return file_->path(); }

bool DoorLockedFile::Close() {
  doorkit::NoteFileClosed(this);
  return Written(file_->Close());
}

bool DoorLockedFile::ReplaceWhole(std::string_view bytes) {
  doorkit::ReplaceOutcome outcome;
  if (file_->ReplaceWhole(bytes, outcome)) return true;
  // Set on each failed replacement without touching writeFailed_, so a first failed write after it
  // still puts its own text here.
  failure_ = doorkit::ReplaceFailureText(outcome);
  return false;
}

std::optional<DoorFileIdentity> DoorLockedFile::Identity() {
  DoorFileIdentity identity;
  if (!file_->Identify(identity.volume, identity.file)) return std::nullopt;
  return identity;
}

// Passes `ok` through and keeps the reason for the first failure only: when a Flush fails and then
// the Close, failure() still tells of the Flush.
bool DoorLockedFile::Written(bool ok) {
  if (!ok && !writeFailed_) {
    writeFailed_ = true;
    failure_ = doorkit::FailureText("cannot be written", file_->error());
  }
  return ok;
}

DoorSharedOpen DoorOpenSharedFile(std::string_view path, const DoorFileAccess& access, std::string_view initialContents) {
  return Open(path, access, initialContents, true);
}

DoorSharedOpen DoorTryOpenSharedFile(std::string_view path, const DoorFileAccess& access) {
  return Open(path, access, {}, false);
}

DoorFileResult DoorReadSharedFile(std::string_view path, std::string& contents) {
  DoorSharedOpen opened = DoorOpenSharedFile(path, {.read = true});
  // The caller's `contents` stay as they were in this case, because ReadAll, which clears them,
  // has not run.
  if (opened.result == DoorFileResult::kNotFound) return opened.result;  // nothing to read yet
  if (!opened) return Logged(path, opened.result, opened.failure);
  return Logged(path, ReadAll(*opened.file, contents), "cannot be read");
}

DoorFileResult DoorAppendSharedFile(std::string_view path, std::string_view bytes) {
  DoorSharedOpen opened = DoorOpenSharedFile(path, {.write = true, .create = true, .append = true});
  if (!opened) return Logged(path, opened.result, opened.failure);
  DoorLockedFile& file = *opened.file;
  // Close belongs to the result because writes are buffered and may fail only there. After a
  // failed Write it is skipped, and the destructor ends the open.
  const bool written = file.Write(bytes.data(), bytes.size()) && file.Close();
  return Logged(path, written ? DoorFileResult::kDone : DoorFileResult::kFailed, file.failure());
}

DoorFileResult DoorUpdateSharedFile(std::string_view path, const std::function<bool(std::string& contents)>& change) {
  DoorSharedOpen opened = DoorOpenSharedFile(path, {.read = true, .write = true, .create = true});
  if (!opened) return Logged(path, opened.result, opened.failure);
  DoorLockedFile& file = *opened.file;
  std::string contents;
  if (ReadAll(file, contents) != DoorFileResult::kDone) return Logged(path, DoorFileResult::kFailed, "cannot be read");
  // The open has already made a missing file, so declining the change then leaves an empty one.
  // Returning drops `opened`, and the lock with it.
  if (!change(contents)) return DoorFileResult::kDone;
  const bool replaced = file.ReplaceWhole(contents);
  return Logged(path, replaced ? DoorFileResult::kDone : DoorFileResult::kFailed, file.failure());
}
