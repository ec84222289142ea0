#pragma once
// The caller's line on Windows: the transports' constructors, for transports.cpp.
#include <memory>
#include <string>

#include "doorkit/platform/windows/win32.h"
#include "doorkit/seams.h"

namespace doorkit {

// Whether `handle` is a socket.
bool IsSocketHandle(SOCKET handle);
// Socket mode: takes over a connected socket (raw bytes; telnet is layered on top).
std::unique_ptr<Line> MakeSocketLine(SOCKET socket);
// Serial mode on an open COM handle: 8N1 with RTS/CTS, at `baudRate` unless it is 0 (the rate
// the BBS set stays). Carrier is DCD. Null with `error` set when the handle is no COM port.
std::unique_ptr<Line> MakeSerialLine(HANDLE port, long baudRate, std::string& error);
// Stdio mode: the caller on standard input and output (pipes the BBS made).
std::unique_ptr<Line> MakeStdioLine();

}  // namespace doorkit
