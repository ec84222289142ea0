#pragma once
// The caller's bytes on their way to becoming keys. The replies of the caller's terminal to the
// kit's own queries (cursor position reports ESC[row;colR, device attributes ESC[?...c and
// ESC[=...c, and a RIPscrip terminal's "RIPSCRIP" identification once asked for) are taken out
// and noted, whenever they arrive; DEL becomes Backspace; NUL is dropped. Everything else is a
// character as the caller sent it, ESC sequences of arrow keys included. Bytes that might begin
// a reply are held back until they prove not to be one, or `gapMs` passes with nothing more.
// Pure: the time of each byte is passed in.
#include <array>
#include <cstdint>
#include <string>

#include "doorkit/input/key_queue.h"

namespace doorkit {

// What the caller's terminal has answered so far.
struct TerminalReplies {
  int cursorReports = 0;  // cursor position reports received
  int cursorRow = 0;      // of the latest one
  int cursorColumn = 0;
  std::string deviceAttributes;  // the latest, e.g. "?1;2c" or "=67;84;101;114;109;1.15c"
  std::string rip;               // e.g. "RIPSCRIP015400"
};

class CallerInputFilter {
 public:
  explicit CallerInputFilter(int gapMs = kDefaultEscapeGapMs) : timer_(gapMs) {}

  void set_gapMs(int gapMs) { timer_.set_gapMs(gapMs); }
  // From now on a "RIPSCRIP" reply is taken out of the input too (the kit has asked for it).
  void ExpectRipReply() { ripExpected_ = true; }

  KeyBatch Feed(unsigned char byte, std::int64_t nowMs);
  KeyBatch Expire(std::int64_t nowMs);
  std::int32_t MsUntilExpiry(std::int64_t nowMs) const;

  const TerminalReplies& replies() const { return replies_; }
  // Bytes held back now: each may yet become a key. No byte fed becomes more than one key.
  std::size_t held() const { return heldCount_; }

 private:
  enum class State { kGround, kEscape, kCsi, kRip, kRipNumber };
  // Room for the longest replies terminals give (xterm's device attributes take 35 bytes);
  // released with the byte after them, the held bytes fit one batch of keys.
  static constexpr std::size_t kMaxHeld = 38;
  static_assert(kMaxHeld + 1 <= KeyBatch::kCapacity);

  void Step(unsigned char byte, KeyBatch& out);
  void Hold(unsigned char byte) { held_[heldCount_++] = byte; }
  void Release(KeyBatch& out);
  void FinishCsi(unsigned char final, KeyBatch& out);
  void FinishRip();

  HoldTimer timer_;
  bool ripExpected_ = false;
  State state_ = State::kGround;
  std::array<unsigned char, kMaxHeld> held_{};
  std::size_t heldCount_ = 0;
  TerminalReplies replies_;
};

}  // namespace doorkit
