#pragma once
// Telnet on a raw telnet socket, for the door's side of the call. Incoming commands and
// sub-negotiations are taken out of the data, also when they are split across reads; the
// caller's requests are answered (the door does binary, echo and suppress-go-ahead, and lets
// the caller do binary and suppress-go-ahead), but the door never starts a negotiation.
// CR NUL and CR LF arrive as one CR. On the way out 0xFF is doubled. Pure: no I/O.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace doorkit {

class TelnetCodec {
 public:
  // Appends the caller's data in `in` to `data`, and the answers to send back to `replies`.
  void Decode(std::span<const unsigned char> in, std::string& data, std::string& replies);
  // Appends `bytes` to `out` with every 0xFF doubled.
  static void Encode(std::string_view bytes, std::string& out);

 private:
  enum class State { kData, kCommand, kOption, kSub, kSubCommand };
  // A sub-negotiation longer than this is broken: it is dropped and data resumes.
  static constexpr std::size_t kMaxSubNegotiation = 512;

  void Negotiate(unsigned char option, std::string& replies);

  State state_ = State::kData;
  unsigned char verb_ = 0;
  bool afterCr_ = false;
  std::size_t subLength_ = 0;
  std::array<bool, 256> doorDoes_{};    // options the door has agreed to do
  std::array<bool, 256> callerDoes_{};  // options the door has asked the caller to do
};

}  // namespace doorkit
