// Opening the caller's line and the local console for DoorInit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "doorkit/kit_internal.h"
#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/posix/connect_back.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/transports.h"

namespace doorkit {

TransportChoice ChooseSocketOrStdio(int descriptor, bool telnet) {
  TransportChoice choice;
  choice.telnet = telnet;
  // BBS packages name handle -1 or 0 (or one that is not a socket at all) when they really
  // connect the caller to standard input and output.
  if (descriptor > 0 && IsSocket(descriptor)) {
    choice.kind = TransportKind::kSocket;
    choice.socketDescriptor = descriptor;
  }
  return choice;
}

std::string WhyNoSocket(int descriptor) {
  const std::string named = "descriptor " + std::to_string(descriptor);
  struct stat st {};
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0)
    return named + " is not open" + (descriptor < 0 || errno == EBADF ? "" : std::string(": ") + std::strerror(errno));
  if (!S_ISSOCK(st.st_mode)) return named + " is not a socket";
  return "";
}

// A handle number means nothing to another process here.
TransportChoice ChooseSerialHandle(int) {
  TransportChoice choice;
  choice.telnet = false;
  return choice;
}

bool StandardInputIsSocket() { return IsSocket(STDIN_FILENO); }

std::unique_ptr<Line> OpenLine(const TransportChoice& choice, std::string& error) {
  // A BBS that listens for its door gives it a few seconds to connect.
  constexpr int kConnectTimeoutMs = 5000;
  InstallSessionSignals();
  switch (choice.kind) {
    case TransportKind::kLocal:
      return nullptr;
    case TransportKind::kStdio:
      return MakeStdioLine(STDIN_FILENO, STDOUT_FILENO);
    case TransportKind::kSocket:
      if (!IsSocket(choice.socketDescriptor)) {
        error = "descriptor " + std::to_string(choice.socketDescriptor) + " is not a socket";
        return nullptr;
      }
      // Programs the door starts (the sysop's shell) must not hold the caller's socket.
      ::fcntl(choice.socketDescriptor, F_SETFD, FD_CLOEXEC);
      return MakeSocketLine(choice.socketDescriptor, choice.telnet, choice.telnetServer);
    case TransportKind::kSerial: {
      auto line = MakeSerialLine(choice.serialDevice, choice.baudRate, error);
      if (line && !error.empty()) LogEvent("Serial line: " + error);  // a warning only
      if (line) error.clear();
      return line;
    }
    case TransportKind::kConnect: {
      // The BBS keeps the telnet of the call: the connection carries the caller's bytes raw.
      const int descriptor = ConnectBack(choice.connectAddress, kConnectTimeoutMs, error);
      return descriptor < 0 ? nullptr : MakeSocketLine(descriptor, false);
    }
  }
  return nullptr;
}

std::unique_ptr<Console> OpenLocalConsole(std::optional<bool> utf8) {
  InstallSessionSignals();
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return MakeTerminalConsole(STDIN_FILENO, STDOUT_FILENO, utf8);
  const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return nullptr;
  return MakeTerminalConsole(terminal, terminal, utf8);
}

}  // namespace doorkit
