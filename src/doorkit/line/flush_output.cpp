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
  if (pending.empty() && kit.line->Unsent() == 0) return;
  std::string out;
  out.swap(pending);
  const std::size_t before = kit.line->Unsent() + out.size();
  const bool sent = out.empty() ? kit.line->SendUnsent() : kit.line->Write(out);
  const std::size_t after = kit.line->Unsent();
  // The caller's side is moving as long as some bytes go.
  std::int64_t& stalledSince = kit.input.outputStalledSinceMs;
  if (after == 0) stalledSince = -1;
  else if (after < before || stalledSince < 0) stalledSince = kit.clock->MonotonicMs();
  if (sent || kit.input.exiting) return;
  ServeEndRequests();  // a signal that came meanwhile names the reason
  CarrierLost("Carrier lost: the line refused output");
}

void FlushOutput() {
  SendCallerFrame();
  DrawLocalView();
  FlushCaller();
}

}  // namespace doorkit
