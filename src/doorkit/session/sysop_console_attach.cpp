// Which sysop console the door serves: one at a time, a new one taking over from one already
// attached, and none while the door has a local terminal of its own.
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/platform/console_link.h"

namespace doorkit {
namespace {

const Console* attached = nullptr;  // owned by the kit while installed

}  // namespace

void ServeSysopConsole() {
  auto& kit = Kit();
  if (attached && kit.console.get() != attached) attached = nullptr;  // replaced or dropped meanwhile
  if (attached && attached->Ended()) {
    LogEvent("Sysop console detached");
    kit.console.reset();
    attached = nullptr;
  }
  while (auto console = AcceptSysopConsole()) {
    if (kit.console && !attached) {
      LogEvent("Sysop console refused");
      continue;
    }
    attached = console.get();
    InstallConsole(std::move(console));
    RedrawLocalView();
    LogEvent("Sysop console attached");
  }
}

}  // namespace doorkit
