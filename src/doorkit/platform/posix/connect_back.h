#pragma once
// Connecting back to a BBS that listens for its door (rather than handing it a descriptor):
// a TCP port on the loopback interface or a Unix-domain socket on this machine, nothing else.
#include <string>
#include <string_view>

namespace doorkit {

// The addresses taken (ConnectAddressProblem in platform/transports.h checks them): "127.0.0.1:PORT"
// (any address of 127.0.0.0/8), "[::1]:PORT", "localhost:PORT", a bare port (on 127.0.0.1), or
// the path of a Unix-domain socket (holding a "/").

// Connects to `address` within `timeoutMs`: the connected socket, or -1 with `error` set.
int ConnectBack(std::string_view address, int timeoutMs, std::string& error);

}  // namespace doorkit
