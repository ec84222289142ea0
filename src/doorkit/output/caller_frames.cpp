#include "doorkit/output/caller_frames.h"

#include <string>

#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"

namespace doorkit {
namespace {

// A program that draws this many characters without waiting has its frame sent on the way,
// so that a long piece of drawing is seen while it goes on.
constexpr int kCellsBeforeEarlyFrame = 2 * kScreenRows * kScreenColumns;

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

// Terminals differ on ED 2: ANSI.SYS homes the cursor, VT100-style terminals leave it where
// it was. Each ED 2 is followed by a move home unless the bytes after it place the cursor.
void SendTracked(std::string_view bytes) {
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

// The caller's height as frames take it: 0 where it is not known. Heights below 24 (a drop
// file's page length of 23 or 20, say) more often tell how the BBS pages its text than what the
// window has, and no game screen fits them: they count as not known.
int CallerHeight() {
  const int rows = Kit().session.callerRows;
  return rows >= kScreenRows - 1 ? rows : 0;
}

// Bytes met in the program's text that keep their place: the frame of what the text drew before
// them, then the bytes themselves.
void SendInPlace(std::string_view bytes) {
  OutputState& output = Kit().output;
  if (output.localOnly || !CallerRepertoire()) return;  // a plain terminal gets the text itself
  output.programChanged = true;
  SendCallerFrame();
  SendTracked(bytes);
}

}  // namespace

// The caller's screen scrolls as the program's does, by a row end on row 25: far cheaper than
// drawing every row again. A terminal of another height, where that is known, would not scroll
// there (or has no row 25): the next frame draws the rows that moved.
void CallerFrames::BeforeScroll() {
  const int rows = CallerHeight();
  if (rows != 0 && rows != kScreenRows) return;
  SendInPlace("\r\n");
}
void CallerFrames::Bell() { SendInPlace("\a"); }

std::optional<Repertoire> CallerRepertoire() {
  if (doorControl.userAnsi) return Repertoire::kAnsi;
  if (doorControl.userAvatar) return Repertoire::kAvatar;
  return std::nullopt;
}

// What the renderer may take as known of the caller's terminal now, and what it can do.
RenderStart CallerStart() {
  const KitState& kit = Kit();
  const OutputState& output = kit.output;
  RenderStart start;
  start.cursorKnown = output.callerEmulator.CursorCertain() && !output.callerUncertain;
  start.attributeKnown = output.callerEmulator.AttributePlain() && !output.callerUncertain;
  start.screenKnown = output.callerKnown;
  start.terminalRows = CallerHeight();
  if (!kit.session.options.ansiSysOnly) start.abilities = kit.session.callerAbilities;
  start.utf8 = doorControl.userUtf8;
  start.characterSetKnown = output.callerEmulator.CharacterSetPlain() && !output.callerUncertain;
  start.lineDrawingInG1 = output.callerEmulator.LineDrawingInG1() && !output.callerUncertain;
  return start;
}

void SendCallerFrame() {
  KitState& kit = Kit();
  OutputState& output = kit.output;
  output.cellsSinceFrame = 0;
  const auto repertoire = CallerRepertoire();
  if (!output.programChanged || !repertoire || !kit.line) return;
  output.programChanged = false;
  SendTracked(RenderDiff(output.caller, output.local, *repertoire, 1, kScreenRows, CallerStart()));
  output.callerKnown = true;
  output.callerUncertain = false;
}

void NoteProgramScreenChanged(int cellsWritten) {
  OutputState& output = Kit().output;
  output.programChanged = true;
  output.cellsSinceFrame += cellsWritten;
  if (output.cellsSinceFrame > kCellsBeforeEarlyFrame) FlushOutput();  // both screens, on the line now
}

void SendToCallerTracked(std::string_view bytes) {
  if (bytes.empty()) return;
  SendCallerFrame();
  SendTracked(bytes);
}

std::string PlainCharacterSetForCaller() {
  const auto repertoire = CallerRepertoire();
  if (!repertoire) return {};
  const RenderStart start = CallerStart();
  if (!MayShiftToLineDrawing(*repertoire, start) || start.characterSetKnown) return {};
  return PlainCharacterSetCodes();
}

void RedrawCallerScreen() {
  OutputState& output = Kit().output;
  output.callerKnown = false;
  output.programChanged = true;
}

void TakeCallerAsShown() {
  OutputState& output = Kit().output;
  output.caller = output.local;
  output.callerKnown = true;
  output.callerUncertain = true;
  output.programChanged = false;
}

}  // namespace doorkit
