// Ending the session: DoorExit, carrier loss and the signals that end a door.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "doorkit/kit_internal.h"
#include "doorkit/line/line_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/output/caller_frames.h"
#include "doorkit/platform/console_link.h"
#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/local_terminal.h"
#include "doorkit/platform/files.h"

namespace doorkit {
namespace {

ExitHandler exitHandler = nullptr;

// Under Synchronet (SBBSNODE names the node directory) the BBS, not the door, holds the
// caller's connection: a door that hangs up creates hangup.now there, and the BBS disconnects.
void AskBbsToHangUp() {
  const char* nodeDirectory = std::getenv("SBBSNODE");
  if (!nodeDirectory || !*nodeDirectory) return;
  std::string path = nodeDirectory;
  if (path.back() != '/') path += '/';
  path += "hangup.now";
  LogEvent(AppendToFile(path, "") ? "Asked the BBS to hang up: " + path : "Unable to create " + path);
}

// The last row that shows anything, a character or a background colour (0: none does).
int LastRowDrawn(const Screen& screen) {
  for (int row = kScreenRows; row >= 1; --row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      if (cell.character != ' ' || (cell.attribute & 0x70) != 0) return row;
    }
  return 0;
}

// Plain colours and the cursor at the start of the row below `lastRow`: from that row a line
// end moves down one row, and scrolls only where `lastRow` is the terminal's last.
std::string CleanEndCodes(Repertoire repertoire, int lastRow) {
  std::string codes = OwnColoursCodes(repertoire);
  if (lastRow < 1) return codes + CursorPositionCodes(repertoire, 1, 1);
  return codes + CursorPositionCodes(repertoire, lastRow, 1) + "\r\n";
}

// What the BBS writes after the door starts clean on the caller's terminal: not in the door's
// last colours, not over its last screen. A screen the door never drew is the BBS's own, and
// stays as it is.
void LeaveCallerScreenClean() {
  const KitState& kit = Kit();
  const auto repertoire = CallerRepertoire();
  if (!repertoire) {
    if (kit.output.caller.cursorColumn != 1) SendToCallerTracked("\r\n");  // the next text on a line of its own
    return;
  }
  if (!kit.output.callerKnown) return;
  int lastRow = LastRowDrawn(kit.output.local);
  if (kit.session.callerRows > 0) lastRow = std::min(lastRow, kit.session.callerRows);
  SendCallerFrame();  // first, as the character set it leaves decides the codes
  SendToCallerTracked(PlainCharacterSetForCaller() + CleanEndCodes(*repertoire, lastRow));
}

// The same for the local terminal, where it keeps no screen of its own for the door: the local
// view fills its first 25 rows, or all of a smaller one.
void LeaveLocalScreenClean() {
  KitState& kit = Kit();
  kit.console->Write(CleanEndCodes(Repertoire::kAnsi, std::min(kit.input.localView.size().rows, kScreenRows)));
}

}  // namespace

void SetExitHandler(ExitHandler handler) { exitHandler = handler; }

void SendRestBeforeExit() {
  // A caller who takes nothing for this long gets no more: the door ends all the same.
  constexpr std::int64_t kGiveUpMs = 2000;
  auto& kit = Kit();
  // Nobody there to take it, or the system wants the door gone now.
  if (!kit.line || kit.input.carrierLost || PendingEndRequest() != EndRequest::kNone) return;
  std::size_t left = kit.line->Unsent();
  std::int64_t lastMoved = kit.clock->MonotonicMs();
  while (left > 0 && PendingEndRequest() == EndRequest::kNone) {
    const std::int64_t idle = kit.clock->MonotonicMs() - lastMoved;
    if (idle >= kGiveUpMs) return;
    const WaitHandle endRequest[] = {EndRequestHandle()};
    kit.clock->WaitReadableOrWritable(endRequest, kit.line->OutputHandle(), static_cast<std::int32_t>(kGiveUpMs - idle));
    if (!kit.line->SendUnsent()) return;
    const std::size_t now = kit.line->Unsent();
    if (now < left) lastMoved = kit.clock->MonotonicMs();
    left = now;
  }
}

void CarrierLost(std::string_view why) {
  if (!Kit().input.exiting) LogEvent(why);
  Kit().input.carrierLost = true;
  DoorExit(1, false);
}

void ServeEndRequests() {
  if (Kit().input.exiting) return;
  switch (PendingEndRequest()) {
    case EndRequest::kNone:
      return;
    case EndRequest::kHangUp:
      CarrierLost("Carrier lost: hang-up");
    case EndRequest::kTerminate:
      LogEvent("Ended by a termination signal");
      DoorExit(1, false);
  }
}

}  // namespace doorkit

void DoorExit(int errorlevel, bool hangUp) {
  auto& kit = doorkit::Kit();
  if (!kit.input.exiting) {
    kit.input.exiting = true;
    if (kit.line) doorkit::LeaveCallerScreenClean();
    if (kit.console) doorkit::LeaveLocalScreenClean();
    doorkit::FlushOutput();
    doorkit::SendRestBeforeExit();
    doorkit::DropLateReplies();
    if (hangUp && kit.line) {
      kit.line->HangUp();
      doorkit::AskBbsToHangUp();
    }
    if (kit.console) kit.console->Leave();  // the terminal as it was found
    doorkit::RestoreTerminals();
    doorkit::StopListeningForSysopConsole();
    const std::string caller(doorControl.callerName.view());
    doorkit::LogEvent("Door ended with errorlevel " + std::to_string(errorlevel) + (hangUp ? ", line hung up" : "") +
                      (caller.empty() ? ", before a caller was known" : ", caller " + caller));
  }
  if (doorkit::exitHandler) doorkit::exitHandler(errorlevel);
  std::exit(errorlevel);
}
