#pragma once
// Opening the line to the caller and the local console. DoorInit decides which; each platform
// implements them.
#include <memory>
#include <string>

#include "doorkit/seams.h"

namespace doorkit {

enum class TransportKind { kLocal, kStdio, kSocket, kSerial };

struct TransportChoice {
  TransportKind kind = TransportKind::kStdio;
  int socketDescriptor = -1;  // kSocket: the inherited descriptor (on Windows the SOCKET handle)
  bool telnet = true;         // kSocket: the socket carries telnet (IAC) and the door speaks it
  std::string serialDevice;   // kSerial: e.g. /dev/ttyS0
  long baudRate = 0;          // kSerial
};

// kSocket only when `descriptor` is a socket; otherwise kStdio.
TransportChoice ChooseSocketOrStdio(int descriptor, bool telnet);

// The line for a remote caller; null with a message in the log when it cannot be opened.
std::unique_ptr<Line> OpenLine(const TransportChoice& choice);
// The local terminal the door runs in (raw mode, restored on every way out), or null when
// there is none (no terminal, or silent mode).
std::unique_ptr<Console> OpenLocalConsole();

}  // namespace doorkit
