#pragma once
// The one way bytes reach the caller from the output operations: sent through the line and
// fed through the caller's emulation, so that the kit always knows what the caller's screen
// shows. Redraws are differences from that model.
#include <optional>
#include <string_view>

#include "doorkit/render/render.h"

namespace doorkit {

// The codes the caller's terminal takes: ANSI when it has ANSI, AVATAR when it has AVATAR
// only, none when it has neither (then only plain text is sent).
std::optional<Repertoire> CallerRepertoire();

// Sends bytes to the caller and tracks them in the caller's model. After an ED 2 the caller's
// cursor is sent home, as the model has it, unless the bytes after it place the cursor.
void SendToCallerTracked(std::string_view bytes);

// Brings the caller's cursor and current attribute (as chosen) to those of the local model.
void SyncCallerCursor();
void SyncCallerAttribute();

// Redraws rows `firstRow` to `lastRow` of the caller's screen as the local model has them,
// sending only what differs, and brings cursor and attribute along.
void RedrawCaller(int firstRow = 1, int lastRow = kScreenRows);

}  // namespace doorkit
