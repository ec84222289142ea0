// DoorAutodetect: what the caller's terminal understands, asked of the terminal itself. The
// replies are taken out of the input by the line and never reach the program as keys.
#include <string>

#include "doorkit/line/line_service.h"
#include "doorkit/scoped_flag.h"
#include "doorkit/session/session_internal.h"

namespace {

constexpr int kReplyWaitMs = 1500;
// One box-drawing character ("─") in UTF-8: one cell on a UTF-8 terminal, three on a
// single-byte one.
constexpr char kUtf8Probe[] = "\xE2\x94\x80";

std::string CursorTo(const doorkit::CursorPosition& at) {
  return "\x1b[" + std::to_string(at.row) + ";" + std::to_string(at.column) + "H";
}

// What the caller's terminal understands: ANSI, RIP, UTF-8.
void DetectTerminal() {
  using namespace doorkit;
  // The RIPscrip query goes first: a terminal answers in order, and the cursor report is the
  // reply the kit waits for.
  SendTerminalQuery("\x1b[!");
  const auto first = QueryCursorPosition(kReplyWaitMs);
  if (!first) return;  // no ANSI terminal answers: the drop file's word stands
  doorControl.userAnsi = true;
  if (!CallerReplies().rip.empty()) doorControl.userRip = true;

  const bool encodingFixed = Kit().session.options.utf8.has_value() || Kit().session.encodingFromDropFile;
  if (encodingFixed) return;
  doorControl.userUtf8 = false;  // the probe goes out as raw bytes
  SendToCaller(kUtf8Probe);
  const auto second = QueryCursorPosition(kReplyWaitMs);
  if (second && second->row == first->row) doorControl.userUtf8 = second->column - first->column == 1;
  SendToCaller(CursorTo(*first) + "   " + CursorTo(*first));
  LogEvent(doorControl.userUtf8 ? "The caller's terminal takes UTF-8" : "The caller's terminal takes CP437");
}

// A telnet client may have told its window size meanwhile: worth a line in the log when a
// caller reports a broken picture.
void NoteCallerWindow() {
  using namespace doorkit;
  const auto window = Kit().line->CallerWindow();
  if (!window || window->columns <= 0 || window->rows <= 0) return;  // a client that does not know
  Kit().session.callerColumns = window->columns;
  Kit().session.callerRows = window->rows;
  LogEvent("The caller's window is " + CallerScreenText());
}

}  // namespace

void DoorAutodetect(uint32_t) {
  using namespace doorkit;
  if (doorControl.localMode || !Kit().line) {
    doorControl.userAnsi = true;
    return;
  }
  {
    ScopedFlag checking(Kit().session.checkingTerminal);
    DetectTerminal();
  }
  NoteCallerWindow();
}
