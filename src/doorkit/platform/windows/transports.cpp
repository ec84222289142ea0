// Opening the caller's line and the console window for DoorInit.
#include "doorkit/platform/transports.h"

#include "doorkit/line/telnet_line.h"
#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/windows/console_window.h"
#include "doorkit/platform/windows/windows_lines.h"

namespace doorkit {
namespace {

SOCKET SocketOf(int handle) { return static_cast<SOCKET>(static_cast<std::uintptr_t>(handle)); }
HANDLE HandleOf(int handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }

// Programs the door starts (the sysop's shell) must not hold the caller's line.
void KeepFromChildren(HANDLE handle) { ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0); }

std::unique_ptr<Line> OpenSerial(const TransportChoice& choice, std::string& error) {
  HANDLE port = INVALID_HANDLE_VALUE;
  if (choice.serialHandle > 0) {
    port = HandleOf(choice.serialHandle);
  } else {
    const std::string device = "\\\\.\\" + choice.serialDevice;
    port = ::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
      error = "Serial line: cannot open " + choice.serialDevice + ": " + win32::ErrorText(::GetLastError());
      return nullptr;
    }
  }
  KeepFromChildren(port);
  std::string problem;
  auto line = MakeSerialLine(port, choice.serialHandle > 0 ? 0 : choice.baudRate, problem);
  if (!line) error = "Serial line: " + problem;
  return line;
}

}  // namespace

TransportChoice ChooseSocketOrStdio(int descriptor, bool telnet) {
  TransportChoice choice;
  choice.telnet = telnet;
  // BBS packages name handle -1 or 0 (or one that is not a socket at all) when they really
  // connect the caller to standard input and output.
  if (descriptor > 0 && IsSocketHandle(SocketOf(descriptor))) {
    choice.kind = TransportKind::kSocket;
    choice.socketDescriptor = descriptor;
  }
  return choice;
}

std::string WhyNoSocket(int descriptor) {
  if (descriptor > 0 && IsSocketHandle(SocketOf(descriptor))) return "";
  return "handle " + std::to_string(descriptor) + " is not an open socket";
}

TransportChoice ChooseSerialHandle(int handle) {
  TransportChoice choice;
  choice.kind = TransportKind::kSerial;
  choice.telnet = false;
  choice.serialHandle = handle;
  return choice;
}

bool StandardInputIsSocket() {
  return IsSocketHandle(static_cast<SOCKET>(reinterpret_cast<std::uintptr_t>(::GetStdHandle(STD_INPUT_HANDLE))));
}

std::string ConnectAddressProblem(std::string_view address) {
  return "-CONNECT " + std::string(address) +
         ": not available on Windows, where the BBS passes its socket in DOOR32.SYS";
}

std::unique_ptr<Line> OpenLine(const TransportChoice& choice, std::string& error) {
  InstallSessionSignals();
  switch (choice.kind) {
    case TransportKind::kLocal:
      return nullptr;
    case TransportKind::kStdio:
      return MakeStdioLine();
    case TransportKind::kSocket: {
      const SOCKET socket = SocketOf(choice.socketDescriptor);
      if (!IsSocketHandle(socket)) {
        error = "Handle " + std::to_string(choice.socketDescriptor) + " is not a socket";
        return nullptr;
      }
      KeepFromChildren(reinterpret_cast<HANDLE>(socket));
      auto line = MakeSocketLine(socket);
      if (!line) {
        error = "Socket " + std::to_string(choice.socketDescriptor) + ": " + win32::ErrorText(::WSAGetLastError());
        return nullptr;
      }
      return choice.telnet ? WithTelnet(std::move(line), choice.telnetServer) : std::move(line);
    }
    case TransportKind::kSerial:
      return OpenSerial(choice, error);
    case TransportKind::kConnect:
      error = ConnectAddressProblem(choice.connectAddress);
      return nullptr;
  }
  return nullptr;
}

// The console window of the door: its standard handles when they are the console, else the
// console the process has (as a terminal door reads /dev/tty when its standard streams are
// the caller's).
std::unique_ptr<Console> OpenLocalConsole(std::optional<bool> /*utf8: the console window's code page is set*/) {
  InstallSessionSignals();
  if (auto console = MakeConsoleWindow(::GetStdHandle(STD_INPUT_HANDLE), ::GetStdHandle(STD_OUTPUT_HANDLE)))
    return console;
  const HANDLE input = ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE output = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE)
    if (auto console = MakeConsoleWindow(input, output)) return console;
  if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
  if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
  return nullptr;
}

}  // namespace doorkit
