// What a locked file does through its C stream, the same on every system; the platform's own
// file adds its size, deletion and whole replacement.
#include "doorkit/platform/shared_file.h"

#include <cerrno>

namespace doorkit {

void LockedFile::Fail() {
  if (!failed_) error_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

std::size_t LockedFile::Read(void* into, std::size_t size) {
  if (!stream_) return 0;
  Turn(Direction::kReading);
  return std::fread(into, 1, size, stream_);
}

bool LockedFile::Write(const void* bytes, std::size_t size) {
  if (!stream_) return false;
  Turn(Direction::kWriting);
  if (std::fwrite(bytes, 1, size, stream_) != size) Fail();
  return !failed_;
}

bool LockedFile::Seek(long offset) {
  if (!stream_ || offset < 0) return false;
  direction_ = Direction::kNone;
  return std::fseek(stream_, offset, SEEK_SET) == 0;
}

long LockedFile::Tell() { return stream_ ? std::ftell(stream_) : -1; }

bool LockedFile::Flush() {
  if (!stream_) return false;
  if (direction_ == Direction::kWriting && std::fflush(stream_) != 0) Fail();
  return !failed_;
}

// The C library wants a seek between reading and writing on one stream.
void LockedFile::Turn(Direction direction) {
  if (direction_ != Direction::kNone && direction_ != direction) std::fseek(stream_, 0, SEEK_CUR);
  direction_ = direction;
}

bool LockedFile::Close() {
  if (!stream_) return !failed_;
  if (std::fclose(stream_) != 0) Fail();
  stream_ = nullptr;
  return !failed_;
}

}  // namespace doorkit
