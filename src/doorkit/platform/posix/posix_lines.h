#pragma once
// The transports' constructors, for transports.cpp and the tests that drive them on
// descriptors of their own.
#include <memory>
#include <optional>
#include <string>

#include "doorkit/seams.h"

namespace doorkit {

// Stdio mode: a terminal on `input` is put in raw mode for as long as the line lives.
std::unique_ptr<Line> MakeStdioLine(int input, int output);
// Socket mode: takes over `descriptor`; `telnet` when the socket carries telnet, and
// `telnetServer` when the door is the telnet server end (it asks for character mode at once).
std::unique_ptr<Line> MakeSocketLine(int descriptor, bool telnet, bool telnetServer = false);
// Serial mode: null when the device cannot be opened or set up (`error` says why).
std::unique_ptr<Line> MakeSerialLine(const std::string& device, long baudRate, std::string& error);
// The local terminal on `input` and `output`, put in raw mode for as long as it lives.
// Without `utf8` the encoding is the locale's where it says UTF-8, else asked of the terminal.
std::unique_ptr<Console> MakeTerminalConsole(int input, int output, std::optional<bool> utf8);

// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) is UTF-8.
bool LocaleIsUtf8();

}  // namespace doorkit
