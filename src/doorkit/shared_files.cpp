#include "doorkit/shared_files.h"

#include <cstring>
#include <memory>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/shared_file.h"

namespace {

constexpr std::int64_t kRetryLimitMs = 20000;
constexpr std::int32_t kRetryPauseMs = 5;

void LogFailure(std::string_view path, std::string_view what, int error) {
  std::string text = "Shared file " + std::string(path) + " " + std::string(what);
  if (error) text += std::string(": ") + std::strerror(error);
  doorkit::LogEvent(text);
}

// The file open and locked, noted as held for as long as it lives.
struct HeldFile {
  std::unique_ptr<doorkit::LockedFile> file;
  explicit HeldFile(std::unique_ptr<doorkit::LockedFile> locked) : file(std::move(locked)) {
    DoorNoteFileOpen(this, file->path().c_str());
  }
  ~HeldFile() { DoorNoteFileClosed(this); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
};

// Opens and locks `path`, serving the session while another open holds the lock.
DoorFileResult OpenLocked(std::string_view path, doorkit::FileAccess access, std::unique_ptr<HeldFile>& held) {
  if (path.empty()) return DoorFileResult::kFailed;
  doorkit::LockingOpen open(path, access);
  doorkit::Clock& clock = DoorClock();
  const std::int64_t start = clock.MonotonicMs();
  doorkit::LockStep step = open.Try();
  while (step == doorkit::LockStep::kBusy && clock.MonotonicMs() - start < kRetryLimitMs) {
    DoorKernel();
    clock.Sleep(kRetryPauseMs);
    step = open.Try();
  }
  switch (step) {
    case doorkit::LockStep::kLocked: break;
    case doorkit::LockStep::kNotFound:
      if (!access.create) return DoorFileResult::kNotFound;
      LogFailure(path, "cannot be made", open.error());
      return DoorFileResult::kFailed;
    case doorkit::LockStep::kBusy:
      LogFailure(path, "stayed locked by another node for 20 seconds", 0);
      return DoorFileResult::kBusy;
    default:
      LogFailure(path, open.making() ? "cannot be made" : "cannot be opened", open.error());
      return DoorFileResult::kFailed;
  }
  auto file = open.Take();
  if (!file) return DoorFileResult::kFailed;
  held = std::make_unique<HeldFile>(std::move(file));
  return DoorFileResult::kDone;
}

bool ReadAll(doorkit::LockedFile& file, std::string& contents) {
  contents.clear();
  if (!file.Seek(0)) return false;
  char buffer[4096];
  for (std::size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) contents.append(buffer, n);
  return true;
}

}  // namespace

DoorFileResult DoorReadSharedFile(std::string_view path, std::string& contents) {
  std::unique_ptr<HeldFile> held;
  if (const DoorFileResult opened = OpenLocked(path, {.read = true}, held); opened != DoorFileResult::kDone) return opened;
  if (!ReadAll(*held->file, contents)) {
    LogFailure(path, "cannot be read", 0);
    return DoorFileResult::kFailed;
  }
  return DoorFileResult::kDone;
}

DoorFileResult DoorAppendSharedFile(std::string_view path, std::string_view bytes) {
  std::unique_ptr<HeldFile> held;
  const doorkit::FileAccess access{.write = true, .create = true, .append = true};
  if (const DoorFileResult opened = OpenLocked(path, access, held); opened != DoorFileResult::kDone) return opened;
  if (!held->file->Write(bytes.data(), bytes.size()) || !held->file->Close()) {
    LogFailure(path, "cannot be written", 0);
    return DoorFileResult::kFailed;
  }
  return DoorFileResult::kDone;
}

DoorFileResult DoorUpdateSharedFile(std::string_view path, const std::function<bool(std::string& contents)>& change) {
  std::unique_ptr<HeldFile> held;
  const doorkit::FileAccess access{.read = true, .write = true, .create = true};
  if (const DoorFileResult opened = OpenLocked(path, access, held); opened != DoorFileResult::kDone) return opened;
  std::string contents;
  if (!ReadAll(*held->file, contents)) {
    LogFailure(path, "cannot be read", 0);
    return DoorFileResult::kFailed;
  }
  if (!change(contents)) return DoorFileResult::kDone;
  doorkit::ReplaceOutcome outcome;
  if (!held->file->ReplaceWhole(contents, outcome)) {
    LogFailure(path, std::string("cannot be ") + (outcome.step ? outcome.step : "replaced"), outcome.error);
    return DoorFileResult::kFailed;
  }
  return DoorFileResult::kDone;
}
