// The sysop's hot keys from the local keyboard or the sysop console: chat, shell, hang-up,
// return to the BBS, and a minute more or less of the caller's time.
#include "doorkit/line/line_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/platform/sysop_shell.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

constexpr DoorKey kShellKey = doorkey::Alt('J');
constexpr DoorKey kHangUpKey = doorkey::Alt('H');
constexpr DoorKey kReturnKey = doorkey::Alt('D');
constexpr DoorKey kMoreTimeKey = doorkey::kUp;
constexpr DoorKey kLessTimeKey = doorkey::kDown;
constexpr DoorKey kCallerPageKey = doorkey::Function(1);
constexpr DoorKey kTitlePageKey = doorkey::Function(2);

constexpr std::size_t kChatLineLength = 78;

// Waits for the next character of either side, serving the session meanwhile; 0 once the
// chat has ended (the chat key again clears chatActive).
char NextChatKey() {
  for (;;) {
    if (!doorControl.chatActive) return 0;
    const KeyEvent event = GetKeyEvent(false);
    if (event.key != doorkey::kNone && doorkey::IsCharacter(event.key)) return static_cast<char>(event.key);
    if (event.key == doorkey::kNone) WaitForInput(-1);
  }
}

// The kit's own chat: what either side types is shown on both screens, line by line, in the
// colour of the side that typed it. Escape from the sysop, or the chat key again, ends it.
void KitChat() {
  const auto& settings = Kit().session.settings;
  DoorSetAttrib(settings.chatSysopColour);
  DoorPrintf("\r\n\r\nChat mode: the sysop would like a word with you.\r\n\r\n");
  std::size_t column = 0;
  bool lastLocal = true;
  while (doorControl.chatActive) {
    const char key = NextChatKey();
    if (!key) break;
    const bool local = doorControl.lastInputLocal;
    if (local && key == doorkey::kEscape) break;
    if (local != lastLocal) {
      DoorSetAttrib(local ? settings.chatSysopColour : settings.chatUserColour);
      lastLocal = local;
    }
    const auto c = static_cast<unsigned char>(key);
    if (c == doorkey::kEnter) {
      DoorPrintf("\r\n");
      column = 0;
    } else if (c == doorkey::kBackspace || c == 127) {
      if (column > 0) {
        DoorPrintf("\b \b");
        --column;
      }
    } else if (c >= 32) {
      if (column >= kChatLineLength) {
        DoorPrintf("\r\n");
        column = 0;
      }
      DoorPutChar(key);
      ++column;
    }
  }
  DoorSetAttrib(0x07);
  DoorPrintf("\r\n");
}

void RunChat() {
  SessionState& session = Kit().session;
  LogEvent("Sysop chat started");
  session.inChat = true;
  doorControl.chatActive = true;
  if (doorControl.chatHook) doorControl.chatHook();
  if (doorControl.chatActive) KitChat();
  doorControl.chatActive = false;
  session.inChat = false;
  if (!doorControl.chatEndedText.empty()) DoorPrintf("%s\r\n", doorControl.chatEndedText.c_str());
  NoteKeyPressed(true);  // the chat's time is no idle time
  LogEvent("Sysop chat ended");
}

// The sysop's terminal is the door's own in local mode, and an attached sysop console's for a
// remote caller; a remote door without a console has none.
bool HaveSysopTerminal() {
  return doorControl.localMode || (Kit().console && Kit().console->CanRunShell());
}

// Runs the sysop's shell on the sysop's terminal and returns once it has ended. The console's
// shell runs in the console's own process: the door goes on serving the caller's line meanwhile
// (carrier loss and end requests end the door as anywhere; the caller's keys wait for the
// program) and stops waiting at once when the console goes away.
void RunShellOnSysopTerminal() {
  if (doorControl.localMode) {
    RunSysopShell();
    return;
  }
  constexpr std::int32_t kResendMs = 100;  // a request the socket had no room for goes out soon
  Kit().console->StartShell();
  while (Kit().console && Kit().console->ShellRunning()) {
    ServeLine();
    WaitForInput(kResendMs);
  }
}

void RunShell() {
  SessionState& session = Kit().session;
  if (!HaveSysopTerminal()) {
    LogEvent("Sysop shell refused: no sysop terminal for a remote caller");
    return;
  }
  LogEvent("Sysop shell started");
  if (doorControl.beforeShellHook) doorControl.beforeShellHook();
  DoorPrintf("The sysop has gone to the system prompt; please wait a moment...\r\n");
  session.inShell = true;
  RunShellOnSysopTerminal();
  session.inShell = false;
  DoorPrintf("\r\nThank you for waiting.\r\n");
  if (doorControl.afterShellHook) doorControl.afterShellHook();
  RedrawLocalView();  // the shell wrote on the terminal: the model no longer matches it
  NoteKeyPressed(true);  // the shell's time is no idle time
  LogEvent("Sysop shell ended");
}

}  // namespace

bool HandleSysopKey(DoorKey key) {
  SessionState& session = Kit().session;
  if (key == doorkey::kNone) return false;
  if (session.inShell && (key == doorControl.chatKey || key == kShellKey)) return true;  // typed before the shell
  if (key == doorControl.chatKey) {
    if (session.inChat) doorControl.chatActive = false;
    else RunChat();
    return true;
  }
  switch (key) {
    case kShellKey:
      if (!session.inChat) RunShell();
      return true;
    case kHangUpKey: EndSession(2, true, "Sysop hung up");
    case kReturnKey: EndSession(5, false, "Sysop returned the caller to the BBS");
    case kMoreTimeKey: AdjustTimeLeft(1); return true;
    case kLessTimeKey: AdjustTimeLeft(-1); return true;
    case kCallerPageKey:
    case kTitlePageKey:
      session.statusPage = key == kCallerPageKey ? 0 : 1;
      LocalScreenChanged();
      return true;
    default: return false;
  }
}

}  // namespace doorkit
