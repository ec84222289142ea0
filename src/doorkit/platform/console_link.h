#pragma once
// The sysop console: a process of its own through which the sysop watches and joins the session
// of a door that serves a remote caller. The door listens at a name in its working directory;
// the console receives the local view (CP437, ANSI) and sends the sysop's keys as its terminal
// types them. Only the user who runs the door may attach.
#include <memory>
#include <string>

#include "doorkit/platform/wait.h"
#include "doorkit/seams.h"

namespace doorkit {

// The console's side: attaches to the door listening at `path` until the door ends or the
// sysop presses Ctrl+]. Returns 0, or 1 with a message on standard error when no door of the
// sysop's own user listens there.
int RunConsoleClient(const std::string& path);

// The door's side. Listens at `path`; false, with a line in the log, when it cannot (another
// door is), and false where the door's console window is the sysop's view (Windows). The name
// is removed by StopListeningForSysopConsole.
bool ListenForSysopConsole(const std::string& path);
// Whether the door listens.
bool ListeningForSysopConsole();
// What becomes ready when a console is waiting to attach; kNoWaitHandle when not listening.
WaitHandle SysopConsoleListener();
// A console of the door's own user that is waiting to attach, or null when none is. One of
// another user is refused here (and logged).
std::unique_ptr<Console> AcceptSysopConsole();
void StopListeningForSysopConsole();

// Whether the terminal the door runs in is the sysop's view of a remote caller's session too:
// on Windows the door's console window is; elsewhere the sysop attaches a console of their own.
bool LocalConsoleShowsRemoteSessions();

}  // namespace doorkit
