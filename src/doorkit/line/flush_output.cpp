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
}

void FlushCaller() {
  auto& kit = Kit();
  std::string& pending = kit.input.pendingOutput;
  if (pending.empty() || !kit.line) {
    pending.clear();
    return;
  }
  std::string out;
  out.swap(pending);
  if (kit.line->Write(out) || kit.input.exiting) return;
  ServeEndRequests();  // a signal that broke the write off names the reason
  CarrierLost("Carrier lost: the line refused output");
}

void FlushOutput() {
  SendCallerFrame();
  DrawLocalView();
  FlushCaller();
}

}  // namespace doorkit
