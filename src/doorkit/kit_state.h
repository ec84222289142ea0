#pragma once
// The door kit's working state, held by DoorControl::kit: the three seams and the state of
// each part of the kit.
#include <memory>

#include "doorkit/line/line_state.h"
#include "doorkit/output/output_state.h"
#include "doorkit/seams.h"
#include "doorkit/session/session_state.h"

namespace doorkit {

struct KitState {
  std::unique_ptr<Line> line;        // null in a local session
  std::unique_ptr<Console> console;  // null without a local display
  std::unique_ptr<Clock> clock;      // the system clock unless a test installs another
  OutputState output;
  LineState input;
  SessionState session;
};

}  // namespace doorkit
