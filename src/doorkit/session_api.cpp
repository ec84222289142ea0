// The session's public operations (session.h), on the kit's own.
#include "doorkit/session.h"

#include "doorkit/session/session_internal.h"

std::int64_t DoorSecondsLeft() { return doorkit::SecondsLeft(); }

void DoorLog(std::string_view text) { doorkit::LogEvent(text); }

doorkit::TerminalAbilities DoorCallerAbilities() { return doorkit::Kit().session.callerAbilities; }

std::string DoorInputLine(std::size_t most) { return doorkit::ReadTypedLine(most); }
