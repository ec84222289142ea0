#pragma once
// Keys from the local keyboard (or the sysop console), decoded from the bytes a terminal sends:
// arrows, Home/End, Insert/Delete, Page Up/Down and F1-F12 in their xterm, VT220 and Linux
// console forms, Alt+letter as ESC followed by the letter, Backspace as DEL, and UTF-8 text as
// CP437 characters. A lone ESC is a key once `gapMs` has passed with nothing after it.
// Pure: the time of each byte is passed in.
#include <array>
#include <cstdint>

#include "doorkit/input/key_queue.h"

namespace doorkit {

class LocalKeyDecoder {
 public:
  explicit LocalKeyDecoder(int gapMs = kDefaultEscapeGapMs) : timer_(gapMs) {}

  void set_gapMs(int gapMs) { timer_.set_gapMs(gapMs); }
  // Whether the terminal sends UTF-8 (typed characters outside ASCII become CP437 bytes);
  // otherwise bytes from 128 up are CP437 characters as they stand.
  void set_utf8(bool utf8) { utf8_ = utf8; }

  // One byte that arrived at `nowMs`.
  KeyBatch Feed(unsigned char byte, std::int64_t nowMs);
  // Nothing more arrived: a pending lone ESC becomes a key (and an unfinished sequence is
  // dropped) once the gap has passed.
  KeyBatch Expire(std::int64_t nowMs);
  // The most keys the decoder owes for bytes it has taken: a byte fed gives at most one key
  // more than this.
  static constexpr std::size_t kMostOwed = 1;
  // Milliseconds until Expire has work to do; -1 when nothing is pending.
  std::int32_t MsUntilExpiry(std::int64_t nowMs) const;

 private:
  enum class State { kGround, kEscape, kCsi, kCsiBracket, kSs3, kUtf8 };
  static constexpr std::size_t kMaxParameters = 16;

  void Step(unsigned char byte, KeyBatch& out);
  void TimeOut(KeyBatch& out);
  void FinishCsi(unsigned char final, KeyBatch& out);

  HoldTimer timer_;
  bool utf8_ = false;
  State state_ = State::kGround;
  std::array<unsigned char, kMaxParameters> parameters_{};
  std::size_t parameterCount_ = 0;
  bool overlong_ = false;
  char32_t codePoint_ = 0;
  int continuationBytes_ = 0;
};

}  // namespace doorkit
