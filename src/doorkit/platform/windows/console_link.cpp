// On Windows the door's console window is the sysop's view of every session, the remote
// caller's included: there is no separate sysop console to attach.
#include "doorkit/platform/console_link.h"

#include "doorkit/platform/process.h"

namespace doorkit {

int RunConsoleClient(const std::string&) {
  WriteStandardError("The sysop console is not needed on Windows: the door's own console window shows "
                     "the session and takes the sysop's keys.\n");
  return 1;
}

bool ListenForSysopConsole(const std::string&) { return false; }
bool ListeningForSysopConsole() { return false; }
WaitHandle SysopConsoleListener() { return kNoWaitHandle; }
std::unique_ptr<Console> AcceptSysopConsole() { return nullptr; }
void StopListeningForSysopConsole() {}
bool LocalConsoleShowsRemoteSessions() { return true; }

}  // namespace doorkit
