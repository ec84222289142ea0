#pragma once
// The Windows headers, in the order WinSock needs, without the macros that clash with the
// standard library (min, max) or pull in what the kit never uses.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>

#include <string>

namespace doorkit::win32 {

// The system's text for an error code (GetLastError, WSAGetLastError), without the line break.
std::string ErrorText(unsigned long code);

// Starts WinSock once for the process; false when it cannot be started.
bool StartSockets();

}  // namespace doorkit::win32
