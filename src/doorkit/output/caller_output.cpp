/*
 * Brings the caller's screen in line with the local model by sending just the difference between
 * the two. Each sync builds a wanted screen, has it rendered in the caller's repertoire and passes
 * the codes to SendToCallerTracked. That feeds them to the caller's emulator as well as the line,
 * so the emulator follows what was sent.
 */
#include "doorkit/output/caller_output.h"

#include "doorkit/kit_internal.h"

namespace doorkit {
namespace {

// The caller's screen made to match the local model in rows `firstRow` to `lastRow` (none
// when firstRow > lastRow), optionally in cursor and attribute.
void SyncCaller(int firstRow, int lastRow, bool cursor, bool attribute) {
  const auto repertoire = CallerRepertoire();
  if (!repertoire) return;
  OutputState& output = Kit().output;
  // Starts from the caller's own screen, so whatever is not copied from the local one below shows
  // no difference.
  Screen wanted = output.caller;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) wanted.At(row, column) = output.local.At(row, column);
  if (firstRow <= lastRow) wanted.lineWrap = output.local.lineWrap;
  if (cursor) {
    wanted.cursorRow = output.local.cursorRow;
    wanted.cursorColumn = output.local.cursorColumn;
  }
  if (attribute) wanted.attribute = output.local.attribute;
  // A cursor or attribute that is not being matched is passed as known, even when the emulator is
  // unsure of it.
  const RenderStart start{output.callerEmulator.CursorCertain() || !cursor,
                          output.callerEmulator.AttributePlain() || !attribute};
  SendToCallerTracked(RenderDiff(output.caller, wanted, *repertoire, firstRow, lastRow, start));
}

}  // namespace

std::optional<Repertoire> CallerRepertoire() {
  if (doorControl.userAnsi) return Repertoire::kAnsi;
  if (doorControl.userAvatar) return Repertoire::kAvatar;
  return std::nullopt;
}

void SendToCallerTracked(std::string_view bytes) {
  if (bytes.empty()) return;
  Kit().output.callerEmulator.Feed(bytes);
  SendToCaller(bytes);
}

// Rows 1 to 0 are an empty range: no cells and no line wrap are copied.
void SyncCallerCursor() { SyncCaller(1, 0, true, false); }
void SyncCallerAttribute() { SyncCaller(1, 0, false, true); }
void RedrawCaller(int firstRow, int lastRow) { SyncCaller(firstRow, lastRow, true, true); }

}  // namespace doorkit
