#pragma once
// Telnet on a raw telnet socket, for the door's side of the call. Incoming commands and
// sub-negotiations are taken out of the data, also when they are split across reads; the
// caller's requests are answered (the door does binary, echo and suppress-go-ahead, and lets
// the caller do binary and suppress-go-ahead). The door starts a negotiation only when it is
// the telnet server end (StartServing). Options follow RFC 1143's states, so that two sides
// never loop: a request is answered only when it changes the option's state (a refusal once).
// CR NUL and CR LF arrive as one CR. On the way out 0xFF is doubled. Pure: no I/O.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "doorkit/seams.h"

namespace doorkit {

class TelnetCodec {
 public:
  // Appends the caller's data in `in` to `data`, and the answers to send back to `replies`.
  void Decode(std::span<const unsigned char> in, std::string& data, std::string& replies);
  // As the server end: asks the caller's client for character mode (the door will echo and
  // suppress go-ahead, and asks the client to suppress go-ahead), for binary both ways and for
  // its window size. Appends the requests to `requests`.
  void StartServing(std::string& requests);
  // The caller's window as the client last reported it (window size option), if it has.
  std::optional<WindowSize> CallerWindow() const { return window_; }
  // The caller's terminal type as the client last named it (terminal type option), if it has.
  const std::string& CallerTerminalType() const { return terminalType_; }
  // Appends `bytes` to `out` with every 0xFF doubled.
  static void Encode(std::string_view bytes, std::string& out);

 private:
  enum class State { kData, kCommand, kOption, kSub, kSubCommand };
  // A sub-negotiation longer than this is broken: what follows is dropped up to its end
  // (IAC SE), and it counts for nothing.
  static constexpr std::size_t kMaxSubNegotiation = 512;
  // The longest terminal type kept (RFC 1091 allows 40 characters).
  static constexpr std::size_t kMaxTerminalType = 40;

  // An option's state on one side (RFC 1143, without the queue: the door never changes its
  // mind while a request is under way). kRefused is kNo once a request to enable it has been
  // refused: a repeated request changes nothing and is not answered again.
  enum class Option : unsigned char { kNo, kYes, kWantNo, kWantYes, kRefused };

  void Negotiate(unsigned char option, std::string& replies);
  bool CallerMayDo(unsigned char option) const;
  void EndSubNegotiation();

  State state_ = State::kData;
  unsigned char verb_ = 0;
  bool afterCr_ = false;
  std::size_t subLength_ = 0;
  std::array<unsigned char, 5> sub_{};  // the option and the first bytes of a sub-negotiation
  bool serving_ = false;
  std::optional<WindowSize> window_;
  std::string subText_;       // a sub-negotiation's bytes after its first two, up to kMaxTerminalType
  std::string terminalType_;
  std::array<Option, 256> door_{};    // options the door does
  std::array<Option, 256> caller_{};  // options the caller does
};

}  // namespace doorkit
