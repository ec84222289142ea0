// Ending the session: DoorExit, carrier loss and the signals that end a door.
#include <cstdlib>
#include <string>

#include "doorkit/kit_internal.h"
#include "doorkit/line/line_internal.h"
#include "doorkit/line/line_service.h"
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
