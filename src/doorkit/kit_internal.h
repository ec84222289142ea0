#pragma once
// How the parts of the door kit reach each other. Not for the programs: they use door.h.
#include <cstdint>
#include <memory>
#include <string_view>

#include "doorkit/door.h"
#include "doorkit/kit_state.h"

namespace doorkit {

// The kit state of doorControl, made on first use (with the system clock).
KitState& Kit();
Clock& KitClock();

// Seams installed by DoorInit, or by tests before they drive the kit.
void InstallLine(std::unique_ptr<Line> line);
void InstallConsole(std::unique_ptr<Console> console);
void InstallClock(std::unique_ptr<Clock> clock);

// Sends CP437 bytes to the caller as the transport needs them (UTF-8 translation, telnet
// escaping). Carrier loss ends the session.
void SendToCaller(std::string_view bytes);

// Tells the local side that the local screen model changed.
void LocalScreenChanged();

// The session's side of every wait (the session part of the kit provides these):
// Serves the caller's time, inactivity and the status line; may end the session.
void ServeSession();
// How long a wait may last before ServeSession must run again (milliseconds, -1: no limit).
std::int32_t MsUntilSessionEvent();
// Accepts a sysop console that is waiting to attach and drops one that has gone.
void ServeSysopConsole();
// A key has arrived from the caller (false) or the local side (true).
void NoteKeyPressed(bool local);
// A key from the local side: true when it was a sysop hot key and has been acted on.
bool HandleSysopKey(DoorKey key);
// Puts the status line into rows 24 and 25 of the local view when statusLineOn is set.
void DrawStatusLine(Screen& localView);
// One line in the kit's log file.
void LogEvent(std::string_view text);


// How DoorExit leaves: by default the process ends with the errorlevel. Tests install a
// handler that unwinds instead; a handler that returns is followed by the process's end.
using ExitHandler = void (*)(int errorlevel);
void SetExitHandler(ExitHandler handler);

// A key wait that begins while this process holds a shared file open is a fault: every other
// node would wait on the file for as long as the caller takes. The kit checks at each key wait
// and calls the handler with the files' paths; by default it logs them. Tests make it fail.
using HeldFileHandler = void (*)(std::string_view paths);
void SetHeldFileHandler(HeldFileHandler handler);
// Shared files note themselves while they are open (DoorLockedFile does).
void NoteFileOpen(const void* file, std::string_view path);
void NoteFileClosed(const void* file);


}  // namespace doorkit
