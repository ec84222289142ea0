#pragma once
// The door's side of the sysop console: a Unix-domain socket through which a sysop console
// process attaches to a door serving a remote caller. The console receives the local view
// (CP437, ANSI) and sends the sysop's keys as its terminal types them. Only the user who runs
// the door may attach: the socket is mode 0600 and each peer's credentials are checked.
namespace doorkit {

// Accepts a console that is waiting and drops one that has gone. Every wait calls it.
void ServeSysopConsole();
// The listening socket, which every wait watches; -1 when the door does not listen.
int SysopConsoleListener();
// Removes the socket (at the door's end).
void StopListeningForSysopConsole();

}  // namespace doorkit
