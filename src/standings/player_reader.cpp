#include "standings/player_reader.h"

#include <algorithm>
#include <cstring>

namespace standings {
namespace {
constexpr std::size_t kRecordsPerBlock = 1024;
}

PlayerReader::PlayerReader(common::SharedFile& file)
    : file_(file), block_(kRecordsPerBlock * kPlayerRecordSize), nextIndex_(file.Tell() / static_cast<long>(kPlayerRecordSize)) {}

const unsigned char* PlayerReader::NextAfterRefill() {
  if (!atEnd_) {
    // Keep the part of a record left over and fill the block behind it; the record given last
    // is kept aside first (once per block, not once per record).
    if (used_ >= kPlayerRecordSize) std::copy_n(block_.data() + used_ - kPlayerRecordSize, kPlayerRecordSize, last_.begin());
    const std::size_t left = filled_ - used_;
    std::memmove(block_.data(), block_.data() + used_, left);
    used_ = 0;
    filled_ = left;
    while (filled_ < block_.size()) {
      const std::size_t got = file_.Read(block_.data() + filled_, block_.size() - filled_);
      if (got == 0) {
        atEnd_ = true;
        break;
      }
      filled_ += got;
    }
  }
  if (filled_ - used_ < kPlayerRecordSize) {
    // The record given last is where it was, unless the block was refilled (it is in last_).
    if (given_ && used_ >= kPlayerRecordSize) std::copy_n(block_.data() + used_ - kPlayerRecordSize, kPlayerRecordSize, last_.begin());
    return nullptr;
  }
  return NextBytes();
}

}  // namespace standings
