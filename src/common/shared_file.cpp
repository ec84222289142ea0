#include "common/shared_file.h"

#include <optional>

#include "common/file_failure.h"
#include "common/open_mode.h"
#include "common/replace_whole.h"
#include "doorkit/door.h"

namespace common {
namespace {

constexpr std::int64_t kRetryLimitMs = 20000;
constexpr std::int32_t kRetryPauseMs = 5;  // yields the processor between tries

// Tries the open while its lock is held elsewhere, serving the session between tries.
doorkit::LockStep TryUntilLocked(doorkit::LockingOpen& open) {
  doorkit::Clock& clock = DoorClock();
  const std::int64_t start = clock.MonotonicMs();
  for (;;) {
    const doorkit::LockStep step = open.Try();
    if (step != doorkit::LockStep::kBusy || clock.MonotonicMs() - start >= kRetryLimitMs) return step;
    DoorKernel();
    clock.Sleep(kRetryPauseMs);
  }
}

OpenError ErrorFor(doorkit::LockStep step) {
  switch (step) {
    case doorkit::LockStep::kLocked: return OpenError::kNone;
    case doorkit::LockStep::kBusy: return OpenError::kDenied;
    case doorkit::LockStep::kNotFound: return OpenError::kNotFound;
    case doorkit::LockStep::kExists: return OpenError::kExists;
    case doorkit::LockStep::kFailed: break;
  }
  return OpenError::kOther;
}

class LockedSharedFile final : public SharedFile {
 public:
  LockedSharedFile(std::unique_ptr<doorkit::LockedFile> file, bool text)
      : file_(std::move(file)), text_(text) {
    DoorNoteFileOpen(this, file_->path().c_str());
  }
  ~LockedSharedFile() override { DoorNoteFileClosed(this); }

  std::size_t Read(void* into, std::size_t size) override {
    if (!text_) return file_->Read(into, size);
    auto* out = static_cast<unsigned char*>(into);
    std::size_t count = 0;
    unsigned char byte = 0;
    while (count < size && ReadByte(byte)) {
      unsigned char next = 0;
      if (byte == '\r' && ReadByte(next)) {
        if (next == '\n') byte = '\n';
        else lookahead_ = next;
      }
      out[count++] = byte;
    }
    return count;
  }

  bool Write(const void* bytes, std::size_t size) override {
    if (lookahead_ && !Seek(Tell())) return false;
    if (!text_) return Written(file_->Write(bytes, size));
    const std::string_view text(static_cast<const char*>(bytes), size);
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', from)) {
      if (!file_->Write(text.data() + from, lf - from) || !file_->Write("\r\n", 2)) return Written(false);
      from = lf + 1;
    }
    return Written(file_->Write(text.data() + from, text.size() - from));
  }

  bool Seek(long offset) override {
    lookahead_.reset();
    return file_->Seek(offset);
  }
  bool Truncate(long size) override {
    lookahead_.reset();
    return file_->Truncate(size);
  }
  long Tell() override { return file_->Tell() - (lookahead_ ? 1 : 0); }
  long Size() override { return file_->Size(); }
  bool Flush() override { return Written(file_->Flush()); }
  bool Delete() override { return file_->Delete(); }
  bool Close() override {
    DoorNoteFileClosed(this);
    return Written(file_->Close());
  }
  std::optional<FileIdentity> Identity() override {
    FileIdentity identity;
    if (!file_->Identify(identity.volume, identity.file)) return std::nullopt;
    return identity;
  }
  bool ReplaceWhole(std::string_view contents) override {
    lookahead_.reset();
    doorkit::ReplaceOutcome outcome;
    if (file_->ReplaceWhole(text_ ? WithCrLf(contents) : std::string(contents), outcome)) return true;
    NoteReplaceFailure(file_->path(), outcome);
    return false;
  }

 private:
  // Notes the reason of the first failed write for the sysop.
  bool Written(bool ok) {
    if (!ok && !failureNoted_) {
      NoteFileFailure(file_->path(), "cannot be written", file_->error());
      failureNoted_ = true;
    }
    return ok;
  }

  bool ReadByte(unsigned char& byte) {
    if (lookahead_) {
      byte = *lookahead_;
      lookahead_.reset();
      return true;
    }
    return file_->Read(&byte, 1) == 1;
  }

  std::unique_ptr<doorkit::LockedFile> file_;
  bool text_;
  std::optional<unsigned char> lookahead_;  // read past a CR that was not followed by LF
  bool failureNoted_ = false;
};

// Notes why an open failed, for the sysop's message should the failure be fatal.
void NoteOpenFailure(std::string_view path, const doorkit::LockingOpen& open, doorkit::LockStep step) {
  if (step == doorkit::LockStep::kBusy) {
    NoteFileFailure(path, "stayed locked by another node for 20 seconds", 0);
    return;
  }
  if (step == doorkit::LockStep::kExists) return;  // the caller opens the one there
  if (open.found() != doorkit::FileKind::kMissing) {
    NoteFileFailure(path, std::string("cannot be opened: it is ") + doorkit::KindName(open.found()), 0);
    return;
  }
  NoteFileFailure(path, open.making() ? "cannot be made" : "cannot be opened", open.error());
}

OpenResult Open(std::string_view path, const char* mode, std::string_view initial) {
  const std::optional<OpenMode> parsed = ParseOpenMode(mode ? mode : "");
  if (!parsed || path.empty()) return {nullptr, OpenError::kOther};
  doorkit::LockingOpen open(path, parsed->access);
  open.set_initialContents(initial);
  const doorkit::LockStep step = TryUntilLocked(open);
  if (step != doorkit::LockStep::kLocked) {
    NoteOpenFailure(path, open, step);
    return {nullptr, ErrorFor(step)};
  }
  auto file = open.Take();
  if (!file) return {nullptr, OpenError::kOther};
  return {std::make_unique<LockedSharedFile>(std::move(file), parsed->text), OpenError::kNone};
}

}  // namespace

OpenResult OpenWithRetry(std::string_view path, const char* mode) { return Open(path, mode, {}); }

OpenResult MakeSharedFile(std::string_view path, std::string_view contents) {
  OpenResult made = Open(path, "w+bx", contents);
  if (made && !made.file->Seek(0)) return {nullptr, OpenError::kOther};
  return made;
}

bool DeleteSharedFile(std::string_view path) {
  if (path.empty()) return false;
  doorkit::LockingOpen open(path, doorkit::FileAccess{.read = true});
  if (TryUntilLocked(open) != doorkit::LockStep::kLocked) return false;
  auto file = open.Take();
  return file && file->Delete();
}

}  // namespace common
