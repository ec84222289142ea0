#include "doorkit/output/tracked_output.h"

#include <string>

#include "doorkit/kit_internal.h"

namespace doorkit {
namespace {

// Whether `bytes` start with an absolute cursor move (CUP or HVP, any parameters).
bool StartsWithCursorPosition(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[0] != '\x1b' || bytes[1] != '[') return false;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 'H' || c == 'f') return true;
    if (c != ';' && (c < '0' || c > '9')) return false;
  }
  return false;
}

// The caller's screen made to match the local model in rows `firstRow` to `lastRow` (none
// when firstRow > lastRow), optionally in cursor and attribute.
void SyncCaller(int firstRow, int lastRow, bool cursor, bool attribute) {
  const auto repertoire = CallerRepertoire();
  if (!repertoire) return;
  OutputState& output = Kit().output;
  Screen wanted = output.caller;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) wanted.At(row, column) = output.local.At(row, column);
  if (firstRow <= lastRow) wanted.lineWrap = output.local.lineWrap;
  if (cursor) {
    wanted.cursorRow = output.local.cursorRow;
    wanted.cursorColumn = output.local.cursorColumn;
  }
  if (attribute) wanted.attribute = output.local.attribute;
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

// Terminals differ on ED 2: ANSI.SYS homes the cursor, VT100-style terminals leave it where
// it was. Each ED 2 is followed by a move home unless the bytes after it place the cursor.
void SendToCallerTracked(std::string_view bytes) {
  if (bytes.empty()) return;
  Emulator& emulator = Kit().output.callerEmulator;
  const auto repertoire = CallerRepertoire();
  std::string line;
  while (!bytes.empty()) {
    const std::size_t taken = emulator.FeedThroughScreenErase(bytes);
    line.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (emulator.ScreenErased() && repertoire && !StartsWithCursorPosition(bytes)) {
      const std::string home = CursorPositionCodes(*repertoire, 1, 1);
      emulator.Feed(home);
      line += home;
    }
  }
  SendToCaller(line);
}

void SyncCallerCursor() { SyncCaller(1, 0, true, false); }
void SyncCallerAttribute() { SyncCaller(1, 0, false, true); }
void RedrawCaller(int firstRow, int lastRow) { SyncCaller(firstRow, lastRow, true, true); }

}  // namespace doorkit
