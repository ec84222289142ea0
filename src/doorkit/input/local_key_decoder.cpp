/*
 * Turns the bytes of a local keyboard into keys with a state machine kept between calls and a
 * timer that tells a lone ESC from the start of a sequence. Feed settles an expired sequence,
 * notes the time and passes the byte to Step; a complete control sequence goes on through
 * FinishCsi to the key tables. A lone ESC comes out only with a later byte or through Expire, so
 * callers must wait no longer than MsUntilExpiry says before calling it.
 */
#include "doorkit/input/local_key_decoder.h"

#include <algorithm>

namespace doorkit {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;

// ESC [ <letter> and ESC O <letter>.
DoorKey LetterKey(unsigned char final) {
  switch (final) {
    case 'A': return doorkey::kUp;
    case 'B': return doorkey::kDown;
    case 'C': return doorkey::kRight;
    case 'D': return doorkey::kLeft;
    case 'H': return doorkey::kHome;
    case 'F': return doorkey::kEnd;
    case 'P': return doorkey::Function(1);
    case 'Q': return doorkey::Function(2);
    case 'R': return doorkey::Function(3);
    case 'S': return doorkey::Function(4);
    default: return doorkey::kNone;
  }
}

// ESC [ <number> ~
DoorKey TildeKey(int number) {
  switch (number) {
    case 1: case 7: return doorkey::kHome;
    case 2: return doorkey::kInsert;
    case 3: return doorkey::kDelete;
    case 4: case 8: return doorkey::kEnd;
    case 5: return doorkey::kPageUp;
    case 6: return doorkey::kPageDown;
    case 11: case 12: case 13: case 14: case 15: return doorkey::Function(number - 10);
    // The numbering skips 16 and 22, so the offset grows after each gap: 15 - 10 is F5, 17 - 11 is
    // F6, 21 - 11 is F10 and 23 - 12 is F11.
    case 17: case 18: case 19: case 20: case 21: return doorkey::Function(number - 11);
    case 23: case 24: return doorkey::Function(number - 12);
    default: return doorkey::kNone;
  }
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

KeyBatch LocalKeyDecoder::Feed(unsigned char byte, std::int64_t nowMs) {
  KeyBatch out = Expire(nowMs);
  timer_.Note(nowMs);
  Step(byte, out);
  return out;
}

KeyBatch LocalKeyDecoder::Expire(std::int64_t nowMs) {
  KeyBatch out;
  if (state_ != State::kGround && timer_.Passed(nowMs)) TimeOut(out);
  return out;
}

std::int32_t LocalKeyDecoder::MsUntilExpiry(std::int64_t nowMs) const {
  if (state_ == State::kGround) return -1;
  return timer_.MsLeft(nowMs);
}

// Only prefixes that a person can type become keys: ESC alone, and ESC O as Alt+O. A control
// sequence cut short gives nothing.
void LocalKeyDecoder::TimeOut(KeyBatch& out) {
  if (state_ == State::kEscape) out.Add(doorkey::kEscape);
  if (state_ == State::kSs3) out.Add(doorkey::Alt('O'));
  state_ = State::kGround;
}

void LocalKeyDecoder::Step(unsigned char byte, KeyBatch& out) {
  switch (state_) {
    case State::kGround:
      if (utf8_) {
        // Every byte goes through the UTF-8 decoder, so that ASCII breaks off a sequence.
        const auto character = text_.Feed(byte);
        // ASCII goes on to the checks below; a high byte gives a key only when it completes a
        // character.
        if (byte >= 0x80) {
          if (character) out.Add(*character);
          return;
        }
      }
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else if (byte == kDel) {
        out.Add(doorkey::kBackspace);
      } else {
        out.Add(byte);
      }
      return;

    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
        parameterCount_ = 0;
        overlong_ = false;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (byte == kEsc) {
        // The state stays kEscape for the second ESC, so ESC ESC [ A gives Escape and then Up.
        out.Add(doorkey::kEscape);  // the first of two ESCs stands alone
      } else if (IsLetter(byte)) {
        out.Add(doorkey::Alt(static_cast<char>(byte)));
        state_ = State::kGround;
      } else {
        out.Add(doorkey::kEscape);
        state_ = State::kGround;
        Step(byte, out);
      }
      return;

    case State::kCsi:
      // This test must precede the final-byte range, which includes '[' and would end the sequence
      // here.
      if (parameterCount_ == 0 && byte == '[' && !overlong_) {
        state_ = State::kCsiBracket;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        // An overlong sequence is still read up to its final byte, so that its tail does not turn
        // into typed characters.
        if (parameterCount_ < kMaxParameters)
          parameters_[parameterCount_++] = byte;
        else
          overlong_ = true;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        if (!overlong_) FinishCsi(byte, out);
      } else {
        // A control character breaks the sequence off; it counts on its own.
        state_ = State::kGround;
        Step(byte, out);
      }
      return;

    case State::kCsiBracket:  // Linux console F1-F5: ESC [ [ A .. E
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') out.Add(doorkey::Function(byte - 'A' + 1));
      return;

    case State::kSs3:
      if (byte >= '0' && byte <= '9') return;  // a modifier: the key is the same
      state_ = State::kGround;
      if (const DoorKey key = LetterKey(byte); key != doorkey::kNone) {
        out.Add(key);
      } else if (byte < 0x20 || byte == kDel) {
        // A control character cannot name a key here, so ESC O CR is taken as Alt+O followed by
        // CR.
        out.Add(doorkey::Alt('O'));
        Step(byte, out);
      }
      return;
  }
}

void LocalKeyDecoder::FinishCsi(unsigned char final, KeyBatch& out) {
  // The first parameter names the key; a second one (";5" and the like) is a modifier. A number
  // past every key's stops growing, so that a long one cannot overflow.
  constexpr int kPastEveryKey = 1000;
  // For ESC [ 3 ; 5 ~ the loop stops at the semicolon with 3, which is Delete. Without digits it
  // stays 0, which suits ESC [ A, where the final letter alone names the key.
  int first = 0;
  for (std::size_t i = 0; i < parameterCount_ && parameters_[i] >= '0' && parameters_[i] <= '9'; ++i)
    first = std::min(first * 10 + (parameters_[i] - '0'), kPastEveryKey);
  const DoorKey key = final == '~' ? TildeKey(first) : LetterKey(final);
  if (key != doorkey::kNone) out.Add(key);
  // LetterKey has no entry for Z, so this adds the only key of the sequence.
  if (final == 'Z') out.Add(doorkey::kTab);  // Shift+Tab
}

}  // namespace doorkit
