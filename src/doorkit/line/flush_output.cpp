// The one path of bytes to the caller, and the drawing of the local view.
#include <string>

#include "doorkit/cp437.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/render/render.h"

namespace doorkit {
namespace {

// Output is buffered so that a screen goes out in few writes; it is sent before every wait,
// or sooner once this much is waiting.
constexpr std::size_t kFlushThreshold = 8192;

// What the local console shows next: the program's screen with the status line over it.
void DrawLocalView() {
  auto& kit = Kit();
  if (!kit.console) return;
  LineState& state = kit.input;
  Screen view = kit.output.local;
  DrawStatusLine(view);
  if (state.localShownKnown && view == state.localShown) return;

  std::string bytes;
  if (!state.localShownKnown) {
    bytes = "\x1b[0m\x1b[2J\x1b[H";
    state.localShown = Screen{};
  }
  bytes += RenderDiff(state.localShown, view, Repertoire::kAnsi);
  state.localShown = view;
  state.localShownKnown = true;
  kit.console->Write(kit.console->WantsUtf8() ? cp437::ToUtf8(bytes) : bytes);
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
  DrawLocalView();
  FlushCaller();
}

// The local view is compared with what the console shows at every flush, so a change needs
// no note of its own; drawing stays lazy, never per byte.
void LocalScreenChanged() {}

void RedrawLocalView() { Kit().input.localShownKnown = false; }

}  // namespace doorkit
