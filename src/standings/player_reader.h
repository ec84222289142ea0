#pragma once
// Reads the player file's whole records one after the other, in large blocks, so that a scan
// of a big file costs few reads. A short record at the end (a damaged file) ends the scan.
#include <vector>

#include "common/shared_file.h"
#include "standings/player_record.h"

namespace standings {

class PlayerReader {
 public:
  // Reads from the file's current position, which must be at a record's start.
  explicit PlayerReader(common::SharedFile& file);

  // The next whole record's 65 bytes, valid until the next call; null at the end of the file.
  // Scans look at a field or two of each record without decoding all of it.
  const unsigned char* NextBytes() {
    if (filled_ - used_ < kPlayerRecordSize) return NextAfterRefill();
    given_ = true;
    const unsigned char* record = block_.data() + used_;
    used_ += kPlayerRecordSize;
    ++nextIndex_;
    return record;
  }
  // The record number of the record NextBytes gave last (the header is record 0).
  long LastIndex() const { return nextIndex_ - 1; }
  // The bytes of the record NextBytes gave last, still there once it has given null; null when
  // it gave none.
  const unsigned char* LastBytes() const { return given_ ? last_.data() : nullptr; }
  // The byte offset of record `index`.
  static long OffsetOf(long index) { return index * static_cast<long>(kPlayerRecordSize); }

 private:
  // NextBytes once the block holds no whole record: reads the next block.
  const unsigned char* NextAfterRefill();

  common::SharedFile& file_;
  std::vector<unsigned char> block_;
  std::size_t used_ = 0;
  std::size_t filled_ = 0;
  long nextIndex_;
  bool atEnd_ = false;
  bool given_ = false;
  PlayerRecordBytes last_{};  // kept when a new block moves the last record given
};

}  // namespace standings
