#pragma once
// The sysop console: this process attaches to the door that serves a remote caller on a node,
// shows its local view with the status line on the sysop's terminal and sends the sysop's keys.
#include <string>

namespace doorkit {

// Attaches through the door's socket at `path` until the door ends or the sysop presses
// Ctrl+]. Returns 0, or 1 with a message on standard error when no door of the sysop's own
// user listens there.
int RunConsoleClient(const std::string& path);

}  // namespace doorkit
