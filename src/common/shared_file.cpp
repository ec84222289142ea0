/*
 * Opens files through the kit's locking calls and wraps each one in an object that adds text-mode
 * line ends and notes failures for the sysop. An open parses the mode string, asks the kit for the
 * locked file, then translates the result into an OpenError. In text mode, reading may have taken
 * one byte too many from the file; that byte is held in `lookahead_`, and whatever moves or
 * reports the position has to account for it.
 */
#include "common/shared_file.h"

#include <optional>

#include "common/file_failure.h"
#include "common/open_mode.h"
#include "common/replace_whole.h"
#include "doorkit/shared_files.h"

namespace common {
namespace {

OpenError ErrorFor(DoorFileResult result) {
  switch (result) {
    case DoorFileResult::kDone: return OpenError::kNone;
    case DoorFileResult::kBusy: return OpenError::kDenied;
    case DoorFileResult::kNotFound: return OpenError::kNotFound;
    case DoorFileResult::kExists: return OpenError::kExists;
    case DoorFileResult::kFailed: break;
  }
  return OpenError::kOther;
}

class LockedSharedFile final : public SharedFile {
 public:
  LockedSharedFile(std::unique_ptr<DoorLockedFile> file, bool text) : file_(std::move(file)), text_(text) {}

  // Text mode goes byte by byte, as a CR can be judged only by the byte after it. From CR CR LF
  // the first CR is returned as it is, the second waits in `lookahead_` and then joins the LF into
  // "\n". A CR at the end of the file is returned alone.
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
    // With a byte held back, the file stands one past the caller's position; seeking to Tell()
    // steps back so the write lands where the reader stopped.
    if (lookahead_ && !Seek(Tell())) return false;
    if (!text_) return Written(file_->Write(bytes, size));
    const std::string_view text(static_cast<const char*>(bytes), size);
    std::size_t from = 0;
    // Each pass writes the text before a "\n" and then CR LF; the write after the loop takes the
    // remainder, so "a\nb" goes out as "a", CR LF, "b".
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
  // Positions count stored bytes, also in text mode, so a line break read as one character
  // advances this by two.
  long Tell() override { return file_->Tell() - (lookahead_ ? 1 : 0); }
  long Size() override { return file_->Size(); }
  bool Flush() override { return Written(file_->Flush()); }
  bool Delete() override { return file_->Delete(); }
  bool Close() override { return Written(file_->Close()); }
  std::optional<FileIdentity> Identity() override { return file_->Identity(); }
  bool ReplaceWhole(std::string_view contents) override {
    // The byte held back belongs to the old contents and must not turn up in a read of the new
    // ones.
    lookahead_.reset();
    if (file_->ReplaceWhole(text_ ? WithCrLf(contents) : std::string(contents))) return true;
    NoteFileFailure(file_->path(), file_->failure(), 0);
    return false;
  }

 private:
  // Notes the reason of the first failed write for the sysop.
  bool Written(bool ok) {
    // Only the first failure is noted, so a failing Flush or Close after a failed write does not
    // note its reason over the first.
    if (!ok && !failureNoted_) {
      NoteFileFailure(file_->path(), file_->failure(), 0);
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

  std::unique_ptr<DoorLockedFile> file_;
  bool text_;
  std::optional<unsigned char> lookahead_;  // read past a CR that was not followed by LF
  bool failureNoted_ = false;
};

// A null mode counts as an empty one and is refused, like an empty path, before the kit is asked
// and without a note.
OpenResult Open(std::string_view path, const char* mode, std::string_view initial) {
  const std::optional<OpenMode> parsed = ParseOpenMode(mode ? mode : "");
  if (!parsed || path.empty()) return {nullptr, OpenError::kOther};
  DoorSharedOpen opened = DoorOpenSharedFile(path, parsed->access, initial);
  // Why it failed, for the sysop's message should the failure be fatal (an existing file is
  // no failure: the caller opens the one there).
  if (!opened.failure.empty()) NoteFileFailure(path, opened.failure, 0);
  if (!opened) return {nullptr, ErrorFor(opened.result)};
  return {std::make_unique<LockedSharedFile>(std::move(opened.file), parsed->text), OpenError::kNone};
}

}  // namespace

OpenResult OpenWithRetry(std::string_view path, const char* mode) { return Open(path, mode, {}); }

OpenResult MakeSharedFile(std::string_view path, std::string_view contents) {
  OpenResult made = Open(path, "w+bx", contents);
  // Puts the position at the start, so the caller reads the contents from their first byte.
  if (made && !made.file->Seek(0)) return {nullptr, OpenError::kOther};
  return made;
}

// Goes to the kit directly rather than through Open, so a failure here leaves the latest noted
// reason untouched.
bool DeleteSharedFile(std::string_view path) {
  if (path.empty()) return false;
  const DoorSharedOpen opened = DoorOpenSharedFile(path, {.read = true});
  return opened && opened.file->Delete();
}

}  // namespace common
