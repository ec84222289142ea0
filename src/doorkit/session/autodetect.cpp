// DoorAutodetect: what the caller's terminal understands, asked of the terminal itself. The
// replies are taken out of the input by the line and never reach the program as keys. Replies
// that a slow line brings after the check gave up still decide the encoding
// (ServeLateTerminalCheck).
#include <string>

#include "doorkit/line/line_service.h"
#include "doorkit/output/caller_frames.h"
#include "doorkit/scoped_flag.h"
#include "doorkit/session/known_terminals.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

constexpr int kReplyWaitMs = 1500;
// One box-drawing character ("─") in UTF-8: one cell on a UTF-8 terminal, three on a
// single-byte one.
constexpr char kUtf8Probe[] = "\xE2\x94\x80";
constexpr char kCursorQuery[] = "\x1b[6n";

using Waiting = LateTerminalCheck::Waiting;

std::string CursorTo(const CursorPosition& at) {
  return "\x1b[" + std::to_string(at.row) + ";" + std::to_string(at.column) + "H";
}

bool EncodingFixed() {
  return Kit().session.options.utf8.has_value() || Kit().session.encodingFromDropFile;
}

std::string EncodingName() { return doorControl.userUtf8 ? "UTF-8" : "CP437"; }

// The probe moved the cursor from `before` to `after`: one column on a UTF-8 terminal.
std::string TakeEncodingFromProbe(const CursorPosition& before, const CursorPosition& after) {
  if (after.row != before.row) return "the encoding probe's reply makes no sense (the cursor changed rows)";
  const int moved = after.column - before.column;
  doorControl.userUtf8 = moved == 1;
  return "a box-drawing character moved its cursor " + std::to_string(moved) + (moved == 1 ? " column" : " columns");
}

// Waits for the later replies when the terminal answers too slowly, and says so.
void AwaitLateReplies(Waiting waiting, int reports, const CursorPosition& probeFrom, std::int64_t askedMs) {
  Kit().session.lateCheck = LateTerminalCheck{waiting, reports, probeFrom.row, probeFrom.column, askedMs};
  LogEvent("The caller's terminal has not answered the terminal check within " + std::to_string(kReplyWaitMs) + " ms" +
           (EncodingFixed() ? "" : ": CP437 until a later answer says otherwise"));
}

// What the caller's terminal does beyond the ANSI.SYS subset, by what it said of itself: its
// device attributes, which come before the cursor report they were asked before, and the
// telnet terminal type.
void TakeAbilities() {
  SessionState& session = Kit().session;
  const KnownTerminal known = KnowTerminal(CallerReplies().deviceAttributes, Kit().line->CallerTerminalType());
  session.callerAbilities = session.options.ansiSysOnly ? TerminalAbilities{} : known.abilities;
  std::string said = CallerReplies().deviceAttributes.empty() ? "no device attributes"
                                                               : "device attributes " + CallerReplies().deviceAttributes;
  if (const std::string type = Kit().line->CallerTerminalType(); !type.empty()) said += ", terminal type " + type;
  LogEvent("The caller's terminal says " + said + (known.name.empty() ? "" : " (" + known.name + ")") +
           ": beyond the ANSI.SYS subset " + AbilitiesText(session.callerAbilities) +
           (session.options.ansiSysOnly && known.abilities.Any() ? " (-ANSISYS)" : ""));
}

// Whether the caller's terminal takes UTF-8, by how far a box-drawing character moves its
// cursor from `first`.
void DetectEncoding(const CursorPosition& first, std::int64_t askedMs) {
  if (EncodingFixed()) {
    LogEvent("The caller's terminal takes " + EncodingName() + ", as the " +
             (Kit().session.options.utf8 ? "command line" : "drop file") + " says");
    return;
  }
  doorControl.userUtf8 = false;  // the probe goes out as raw bytes
  SendToCaller(kUtf8Probe);
  const auto second = QueryCursorPosition(kReplyWaitMs);
  SendToCaller(CursorTo(first) + "   " + CursorTo(first));
  if (!second) {
    AwaitLateReplies(Waiting::kProbeReplies, CallerReplies().cursorReports + 1, first, askedMs);
    return;
  }
  const std::string why = TakeEncodingFromProbe(first, *second);
  LogEvent("The caller's terminal takes " + EncodingName() + ": " + why);
}

// What the caller's terminal understands: ANSI, RIP, UTF-8, and what more it does.
void DetectTerminal() {
  const std::int64_t askedMs = Kit().clock->MonotonicMs();
  // The RIPscrip and device attributes queries go first: a terminal answers in order, and
  // the cursor report is the reply the kit waits for. Terminals that know neither ignore them.
  SendTerminalQuery("\x1b[!\x1b[c");
  const auto first = QueryCursorPosition(kReplyWaitMs);
  if (!first) {  // no ANSI terminal answers, or a slow line: the drop file's word stands
    if (!EncodingFixed()) doorControl.userUtf8 = false;
    AwaitLateReplies(Waiting::kFirstReply, CallerReplies().cursorReports + 1, {0, 0}, askedMs);
    return;
  }
  doorControl.userAnsi = true;
  if (!CallerReplies().rip.empty()) doorControl.userRip = true;
  DetectEncoding(*first, askedMs);
  // Last: a telnet client names its terminal a round trip after it agrees to.
  TakeAbilities();
}

// A telnet client may have told its window size meanwhile: worth a line in the log when a
// caller reports a broken picture.
void NoteCallerWindow() {
  const auto window = Kit().line->CallerWindow();
  if (!window || window->columns <= 0 || window->rows <= 0) return;  // a client that does not know
  Kit().session.callerColumns = window->columns;
  Kit().session.callerRows = window->rows;
  LogEvent("The caller's window is " + CallerScreenText());
}

// The probe on a screen the caller already sees, from its top-left corner (the cursor may
// wait in the last column, where the probe would wrap): one round trip on the slow line
// decides, and the screen is drawn again whole then.
void SendLateProbe() {
  constexpr CursorPosition kProbeFrom{1, 1};
  LateTerminalCheck& late = Kit().session.lateCheck;
  late = LateTerminalCheck{Waiting::kProbeReplies, CallerReplies().cursorReports + 1, kProbeFrom.row, kProbeFrom.column,
                           late.askedMs, true};
  ++Kit().input.cursorQueries;
  SendTerminalQuery(CursorTo(kProbeFrom) + kUtf8Probe + kCursorQuery);
  Kit().output.callerUncertain = true;  // the cursor is not where the model has it
}

}  // namespace

std::string TerminalCheckDiagnosis() {
  if (Kit().session.options.ansiSysOnly) return "  Beyond ANSI:   none, the ANSI.SYS subset (-ANSISYS)\n";
  return "  Beyond ANSI:   asked of the terminal at start (device attributes, telnet terminal type): repeat, erase "
         "characters, scrolling regions and (UTF-8) DEC line drawing for a terminal the door knows\n";
}

void ServeLateTerminalCheck() {
  KitState& kit = Kit();
  LateTerminalCheck& late = kit.session.lateCheck;
  // Not while a frame waits for room on the line: what is decided here changes the model of
  // the caller's screen that the frame is finishing.
  if (late.waiting == Waiting::kNothing || kit.session.checkingTerminal || kit.session.ending || !kit.line ||
      kit.input.waitingForRoom)
    return;
  const TerminalReplies& replies = CallerReplies();
  switch (late.waiting) {
    case Waiting::kNothing:
      return;
    case Waiting::kFirstReply:
      if (replies.cursorReports < late.reports) return;
      late.waiting = Waiting::kAnsiScreen;
      LogEvent("The caller's terminal answered the terminal check " + std::to_string(kit.clock->MonotonicMs() - late.askedMs) +
               " ms after it asked: a slow line");
      if (EncodingFixed()) {
        late.waiting = Waiting::kNothing;
        TakeAbilities();
        return;
      }
      [[fallthrough]];
    case Waiting::kAnsiScreen:
      // A caller still asked whether the terminal shows ANSI gets no probe before the answer.
      if (CallerRepertoire() != Repertoire::kAnsi) return;
      SendLateProbe();
      return;
    case Waiting::kProbeReplies: {
      if (replies.cursorReports < late.reports) return;
      late.waiting = Waiting::kNothing;
      const std::string why = TakeEncodingFromProbe({late.probeRow, late.probeColumn}, {replies.cursorRow, replies.cursorColumn});
      RedrawCallerScreen();  // whole, in the encoding now known
      LogEvent("The caller's terminal takes " + EncodingName() + ", as its late answer says: " + why +
               "; the screen is drawn again");
      if (late.abilitiesDue) TakeAbilities();
      return;
    }
  }
}

}  // namespace doorkit

void DoorAutodetect(uint32_t) {
  using namespace doorkit;
  if (doorControl.localMode || !Kit().line) {
    doorControl.userAnsi = true;
    return;
  }
  {
    ScopedFlag checking(Kit().session.checkingTerminal);
    DetectTerminal();
  }
  NoteCallerWindow();
}
