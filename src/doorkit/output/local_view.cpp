#include "doorkit/output/local_view.h"

#include <string>

#include "doorkit/cp437.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/render/render.h"

namespace doorkit {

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

// The local view is compared with what the console shows at every flush, so a change needs
// no note of its own; drawing stays lazy, never per byte.
void LocalScreenChanged() {}

void RedrawLocalView() { Kit().input.localShownKnown = false; }

}  // namespace doorkit
