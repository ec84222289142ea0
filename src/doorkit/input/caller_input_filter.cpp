/*
 * Passes a caller's bytes on as keys while holding back those that might begin a terminal reply.
 * Feed settles an expired hold, notes the time and gives the byte to Step, which holds it, emits
 * it or finishes a reply. A finished reply goes to replies_; a failed match is released as keys in
 * its original order. Between bytes, MsUntilExpiry gives the wait after which Expire is due, or -1
 * when nothing is held.
 */
#include "doorkit/input/caller_input_filter.h"

#include <string_view>

namespace doorkit {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;
constexpr std::string_view kRipSignature = "RIPSCRIP";

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

KeyBatch CallerInputFilter::Feed(unsigned char byte, std::int64_t nowMs) {
  // Expiry must come before Note, which restarts the gap: with a gap of 100 ms, an ESC at 0 and a
  // [ at 100 come out as two characters.
  KeyBatch out = Expire(nowMs);
  timer_.Note(nowMs);
  Step(byte, out);
  return out;
}

KeyBatch CallerInputFilter::Expire(std::int64_t nowMs) {
  KeyBatch out;
  if (state_ == State::kGround || !timer_.Passed(nowMs)) return out;
  // An identification has no final byte, so silence completes it; other held bytes prove to be
  // plain input.
  if (state_ == State::kRipNumber)
    FinishRip();
  else
    Release(out);
  return out;
}

std::int32_t CallerInputFilter::MsUntilExpiry(std::int64_t nowMs) const {
  if (state_ == State::kGround) return -1;
  return timer_.MsLeft(nowMs);
}

void CallerInputFilter::Release(KeyBatch& out) {
  for (std::size_t i = 0; i < heldCount_; ++i) out.Add(held_[i]);
  heldCount_ = 0;
  state_ = State::kGround;
}

void CallerInputFilter::Step(unsigned char byte, KeyBatch& out) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        Hold(byte);
        state_ = State::kEscape;
      } else if (byte == kRipSignature[0] && ripExpected_) {
        Hold(byte);
        state_ = State::kRip;
      } else if (byte == kDel) {
        out.Add(doorkey::kBackspace);
      } else if (byte != 0) {
        out.Add(byte);
      }
      return;

    case State::kEscape:
      if (byte == '[') {
        Hold(byte);
        state_ = State::kCsi;
        return;
      }
      Release(out);
      Step(byte, out);
      return;

    case State::kCsi: {
      // A marker counts only right after ESC [, when two bytes are held.
      const bool marker = heldCount_ == 2 && (byte == '?' || byte == '=' || byte == '>');
      if ((marker || IsDigit(byte) || byte == ';' || byte == '.') && heldCount_ < kMaxHeld) {
        Hold(byte);
      } else if (byte == 'R' || byte == 'c') {
        FinishCsi(byte, out);
      } else {
        Release(out);
        Step(byte, out);
      }
      return;
    }

    case State::kRip:
      if (byte == kRipSignature[heldCount_]) {
        Hold(byte);
        if (heldCount_ == kRipSignature.size()) state_ = State::kRipNumber;
        return;
      }
      Release(out);
      Step(byte, out);
      return;

    case State::kRipNumber:
      if (IsDigit(byte) && heldCount_ < kMaxHeld) {
        Hold(byte);
        return;
      }
      FinishRip();
      Step(byte, out);
      return;
  }
}

void CallerInputFilter::FinishCsi(unsigned char final, KeyBatch& out) {
  // held_: ESC [ then an optional marker, digits, ';' and '.'.
  const std::string_view body(reinterpret_cast<const char*>(held_.data()) + 2, heldCount_ - 2);
  const char marker = body.empty() ? '\0' : body.front();
  const bool hasMarker = marker == '?' || marker == '=' || marker == '>';

  if (final == 'c' && hasMarker) {
    replies_.deviceAttributes.assign(body);
    replies_.deviceAttributes.push_back('c');
  } else if (final == 'R' && marker != '=' && marker != '>') {
    // ESC [ row ; column R, or the DEC form ESC [ ? row ; column ; page R.
    int numbers[2] = {0, 0};
    int count = 0;
    bool digits = false;
    for (char c : hasMarker ? body.substr(1) : body) {
      if (IsDigit(static_cast<unsigned char>(c))) {
        // A number stops growing once it has five digits, so it cannot overflow; the page of a DEC
        // report is not kept.
        if (count < 2 && numbers[count] < 10000) numbers[count] = numbers[count] * 10 + (c - '0');
        digits = true;
      } else if (c == ';') {
        ++count;
        digits = false;
      } else {
        count = 99;  // '.' has no place in a position report
      }
    }
    // count is the number of semicolons: 24;80 gives 1 and passes, while 5 alone gives 0 and "24;"
    // ends without digits, so both are released.
    if (count < 1 || count > (hasMarker ? 2 : 1) || !digits) {
      Release(out);
      out.Add(final);
      return;
    }
    ++replies_.cursorReports;
    replies_.cursorRow = numbers[0];
    replies_.cursorColumn = numbers[1];
  } else {
    Release(out);
    out.Add(final);
    return;
  }
  heldCount_ = 0;
  state_ = State::kGround;
}

void CallerInputFilter::FinishRip() {
  replies_.rip.assign(reinterpret_cast<const char*>(held_.data()), heldCount_);
  heldCount_ = 0;
  state_ = State::kGround;
}

}  // namespace doorkit
