#pragma once
// Reading what has arrived on a descriptor without waiting, and writing all of a text, with
// every sign of a lost line (end of file, EIO, EPIPE, ECONNRESET, hang-up) reported as such.
#include <cstddef>
#include <span>
#include <string_view>

namespace doorkit {

enum class IoResult { kOk, kNothing, kLost };

// Reads what is there now into `into`: kOk with `count` set, kNothing, or kLost.
IoResult ReadAvailable(int descriptor, std::span<unsigned char> into, std::size_t& count);
// Writes every byte, waiting while the descriptor is full; false when the descriptor refuses
// them. A socket is written without raising SIGPIPE.
bool WriteAll(int descriptor, std::string_view bytes, bool socket);
// The same for the caller's line, but false as soon as a signal has asked the session to end
// (before a write, or breaking one off): a caller who no longer reads would keep it waiting for
// good.
bool WriteToLine(int descriptor, std::string_view bytes, bool socket);
// Whether `descriptor` is a socket (getsockname succeeds).
bool IsSocket(int descriptor);

}  // namespace doorkit
