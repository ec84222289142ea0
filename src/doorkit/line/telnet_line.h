#pragma once
// Telnet on top of a raw line: the caller's commands are taken out of what is read and
// answered, and 0xFF is doubled on the way out (TelnetCodec does the work).
#include <memory>

#include "doorkit/seams.h"

namespace doorkit {

// `raw` carrying telnet. As the server end (`server`) the door starts the negotiation at once.
std::unique_ptr<Line> WithTelnet(std::unique_ptr<Line> raw, bool server);

}  // namespace doorkit
