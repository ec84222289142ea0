// The one path of bytes to the caller, and the flush at every wait.
#include <string>

#include "doorkit/cp437.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/output/caller_frames.h"
#include "doorkit/output/local_view.h"

namespace doorkit {
namespace {

// Output is buffered so that a screen goes out in few writes; it is sent before every wait,
// or sooner once this much is waiting.
constexpr std::size_t kFlushThreshold = 8192;

// Looks at what the system still holds for the caller; true when it is less than at the last
// look, so the caller has read some since.
bool CallerReadSinceLastLook(LineState& state, const Line& line) {
  const std::size_t held = line.SentUnread();
  const bool less = held < state.sentUnread;
  state.sentUnread = held;
  return less;
}

// Output the caller has not read yet (`kept` by the line, and what the system holds) starts
// the stall's clock; the clock starts again whenever some of it moves.
void TimeTheStall(KitState& kit, bool moved, std::size_t kept) {
  std::int64_t& stalledSince = kit.input.outputStalledSinceMs;
  if (kept == 0 && kit.input.sentUnread == 0) stalledSince = -1;
  else if (moved || stalledSince < 0) stalledSince = kit.clock->MonotonicMs();
}

}  // namespace

void SendToCaller(std::string_view bytes) {
  auto& kit = Kit();
  if (!kit.line) return;  // a local session has no caller
  std::string& pending = kit.input.pendingOutput;
  if (doorControl.userUtf8) {
    for (char c : bytes) cp437::AppendUtf8(pending, static_cast<unsigned char>(c));
  } else {
    pending.append(bytes);
  }
  if (pending.size() >= kFlushThreshold) FlushCaller();
  if (kit.line && kit.line->Unsent() > kMostUnsentOutput) WaitForRoom();
}

void FlushCaller() {
  auto& kit = Kit();
  std::string& pending = kit.input.pendingOutput;
  if (!kit.line) {
    pending.clear();
    return;
  }
  const bool read = CallerReadSinceLastLook(kit.input, *kit.line);
  if (pending.empty() && kit.line->Unsent() == 0) {
    TimeTheStall(kit, read, 0);
    return;
  }
  std::string out;
  out.swap(pending);
  const std::size_t kept = kit.line->Unsent();
  const bool sent = out.empty() ? kit.line->SendUnsent() : kit.line->Write(out);
  const std::size_t after = kit.line->Unsent();
  CallerReadSinceLastLook(kit.input, *kit.line);  // what this write left there
  // Output the line kept waited for room: if some goes now, the caller has read some. Bytes
  // that go straight into the system's buffer tell nothing of the caller.
  TimeTheStall(kit, read || (kept > 0 && after < kept + out.size()), after);
  if (sent || kit.input.exiting) return;
  ServeEndRequests();  // a signal that came meanwhile names the reason
  CarrierLost("Carrier lost: the line refused output");
}

void NoteCallerReading() {
  auto& kit = Kit();
  if (!kit.line) return;
  TimeTheStall(kit, CallerReadSinceLastLook(kit.input, *kit.line), kit.line->Unsent());
}

void FlushOutput() {
  SendCallerFrame();
  DrawLocalView();
  FlushCaller();
}

}  // namespace doorkit
