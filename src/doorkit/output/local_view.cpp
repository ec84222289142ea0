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
  TerminalView& shown = kit.input.localView;
  Screen view = kit.output.local;
  DrawStatusLine(view);
  shown.Resize(kit.console->Size());
  const std::string bytes = shown.Draw(view);
  if (bytes.empty()) return;
  kit.console->Write(kit.console->WantsUtf8() ? cp437::ToUtf8(bytes) : bytes);
}

// The local view is compared with what the console shows at every flush, so a change needs
// no note of its own; drawing stays lazy, never per byte.
void LocalScreenChanged() {}

void RedrawLocalView() { Kit().input.localView.Forget(); }

}  // namespace doorkit
