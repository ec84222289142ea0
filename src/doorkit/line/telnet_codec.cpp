#include "doorkit/line/telnet_codec.h"

namespace doorkit {
namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

constexpr unsigned char kBinary = 0;
constexpr unsigned char kEcho = 1;
constexpr unsigned char kSuppressGoAhead = 3;
constexpr unsigned char kTerminalType = 24;
constexpr unsigned char kWindowSize = 31;
constexpr unsigned char kTerminalTypeIs = 0;
constexpr unsigned char kTerminalTypeSend = 1;

bool DoorMayDo(unsigned char option) {
  return option == kBinary || option == kEcho || option == kSuppressGoAhead;
}

void Send(std::string& replies, unsigned char verb, unsigned char option) {
  replies.push_back(static_cast<char>(kIac));
  replies.push_back(static_cast<char>(verb));
  replies.push_back(static_cast<char>(option));
}

}  // namespace

void TelnetCodec::Encode(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    out.push_back(c);
    if (static_cast<unsigned char>(c) == kIac) out.push_back(c);
  }
}

void TelnetCodec::Decode(std::span<const unsigned char> in, std::string& data, std::string& replies) {
  for (const unsigned char byte : in) {
    switch (state_) {
      case State::kData:
        if (byte == kIac) {
          state_ = State::kCommand;
          break;
        }
        if (afterCr_ && (byte == 0 || byte == '\n')) {
          afterCr_ = false;
          break;
        }
        afterCr_ = byte == '\r';
        data.push_back(static_cast<char>(byte));
        break;

      case State::kCommand:
        if (byte == kIac) {  // IAC IAC: the byte 255 itself
          afterCr_ = false;
          data.push_back(static_cast<char>(byte));
          state_ = State::kData;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::kOption;
        } else if (byte == kSb) {
          subLength_ = 0;
          subText_.clear();
          state_ = State::kSub;
        } else {
          state_ = State::kData;  // a two-byte command (NOP, GA, AYT, ...): nothing to do
        }
        break;

      case State::kOption:
        Negotiate(byte, replies);
        state_ = State::kData;
        break;

      case State::kSub:
        if (byte == kIac) {
          state_ = State::kSubCommand;
          break;
        }
        if (subLength_ < sub_.size()) sub_[subLength_] = byte;
        if (subLength_ >= 2 && subText_.size() < kMaxTerminalType) subText_.push_back(static_cast<char>(byte));
        if (subLength_ <= kMaxSubNegotiation) ++subLength_;  // past the cap: dropped until IAC SE
        break;

      case State::kSubCommand:
        // IAC SE ends it; IAC IAC is a 255 inside it; anything else is broken, and ends it too.
        if (byte == kIac) {
          if (subLength_ < sub_.size()) sub_[subLength_] = byte;
          if (subLength_ <= kMaxSubNegotiation) ++subLength_;
          state_ = State::kSub;
          break;
        }
        if (byte == kSe) EndSubNegotiation();
        state_ = State::kData;
        break;
    }
  }
}

// The door echoes, so the caller's terminal must not; the window size and the terminal type
// are asked for only by the server end.
bool TelnetCodec::CallerMayDo(unsigned char option) const {
  return option == kBinary || option == kSuppressGoAhead || ((option == kWindowSize || option == kTerminalType) && serving_);
}

// IAC SB NAWS columns rows IAC SE, each a 16-bit number, high byte first; IAC SB TTYPE IS name
// IAC SE, a name of printable ASCII (anything else in it is dropped: it reaches the log).
void TelnetCodec::EndSubNegotiation() {
  if (subLength_ == 5 && sub_[0] == kWindowSize && caller_[kWindowSize] == Option::kYes)
    window_ = WindowSize{sub_[1] * 256 + sub_[2], sub_[3] * 256 + sub_[4]};
  if (subLength_ < 2 || sub_[0] != kTerminalType || sub_[1] != kTerminalTypeIs || caller_[kTerminalType] != Option::kYes)
    return;
  terminalType_.clear();
  for (const char c : subText_)
    if (c > ' ' && c < '\x7f') terminalType_.push_back(c);
}

// Answers a request that changes an option's state, refuses one the door cannot grant once,
// and takes an answer to the door's own request without answering it again, so that two sides
// never loop and a flood of requests draws no flood of answers.
void TelnetCodec::Negotiate(unsigned char option, std::string& replies) {
  const bool terminalTypeWasOn = caller_[kTerminalType] == Option::kYes;
  const bool aboutDoor = verb_ == kDo || verb_ == kDont;
  const bool enable = verb_ == kDo || verb_ == kWill;
  Option& state = aboutDoor ? door_[option] : caller_[option];
  const bool agreeable = aboutDoor ? DoorMayDo(option) : CallerMayDo(option);
  const unsigned char yes = aboutDoor ? kWill : kDo;
  const unsigned char no = aboutDoor ? kWont : kDont;
  switch (state) {
    case Option::kNo:
      if (!enable) break;
      state = agreeable ? Option::kYes : Option::kRefused;
      Send(replies, agreeable ? yes : no, option);
      break;
    case Option::kRefused:  // asked again: it stays off, as the caller was told
      break;
    case Option::kYes:
      if (enable) break;
      state = Option::kNo;
      Send(replies, no, option);
      break;
    case Option::kWantNo:  // either answer ends it as off
      state = Option::kNo;
      break;
    case Option::kWantYes:
      state = enable ? Option::kYes : Option::kNo;
      break;
  }
  // A client that agrees to tell its terminal type is asked for it.
  if (!terminalTypeWasOn && caller_[kTerminalType] == Option::kYes) {
    Send(replies, kSb, kTerminalType);
    replies += {static_cast<char>(kTerminalTypeSend), static_cast<char>(kIac), static_cast<char>(kSe)};
  }
}

void TelnetCodec::StartServing(std::string& requests) {
  serving_ = true;
  for (const unsigned char option : {kEcho, kSuppressGoAhead, kBinary}) {
    if (door_[option] != Option::kNo && door_[option] != Option::kRefused) continue;
    door_[option] = Option::kWantYes;
    Send(requests, kWill, option);
  }
  for (const unsigned char option : {kSuppressGoAhead, kBinary, kWindowSize, kTerminalType}) {
    if (caller_[option] != Option::kNo && caller_[option] != Option::kRefused) continue;
    caller_[option] = Option::kWantYes;
    Send(requests, kDo, option);
  }
}

}  // namespace doorkit
