#pragma once
// Opening the line to the caller and the local console. DoorInit decides which; each platform
// implements them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/seams.h"

namespace doorkit {

enum class TransportKind { kLocal, kStdio, kSocket, kSerial, kConnect };

struct TransportChoice {
  TransportKind kind = TransportKind::kStdio;
  int socketDescriptor = -1;  // kSocket: the inherited descriptor (on Windows the SOCKET handle)
  bool telnet = true;         // kSocket: the socket carries telnet (IAC) and the door speaks it
  bool telnetServer = false;  // kSocket with telnet: the door starts the negotiation too
  std::string connectAddress;  // kConnect: the BBS's loopback port or local socket (raw)
  std::string serialDevice;   // kSerial: e.g. /dev/ttyS0, COM1
  int serialHandle = -1;      // kSerial: a COM port the BBS opened and passed (Windows)
  long baudRate = 0;          // kSerial
};

// kSocket only when `descriptor` is a socket; otherwise kStdio.
TransportChoice ChooseSocketOrStdio(int descriptor, bool telnet);

// Why `descriptor` cannot be the caller's socket ("descriptor 5 is not open", "descriptor 5 is
// not a socket"), or empty when it is a socket.
std::string WhyNoSocket(int descriptor);

// kSerial on the COM port `handle` that a BBS passes in DOOR32.SYS (comm type 1) where
// handles are passed on (Windows); elsewhere the caller is on standard input and output.
TransportChoice ChooseSerialHandle(int handle);

// Whether standard input is a socket (a door started by inetd or a systemd socket unit).
bool StandardInputIsSocket();

// Why `address` cannot be a connect-back address (only loopback ports and local sockets can),
// or empty when it can.
std::string ConnectAddressProblem(std::string_view address);

// The line for a remote caller; null with the reason in `error` when it cannot be opened.
std::unique_ptr<Line> OpenLine(const TransportChoice& choice, std::string& error);
// The local terminal the door runs in (raw mode, restored on every way out), or null when
// there is none (no terminal, or silent mode). `utf8` is the sysop's choice of encoding (-UTF8
// or -CP437 in local mode); without one the terminal's own is found.
std::unique_ptr<Console> OpenLocalConsole(std::optional<bool> utf8);

}  // namespace doorkit
