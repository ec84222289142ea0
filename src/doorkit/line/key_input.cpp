// Keys from both sides, and every wait of the kit.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "doorkit/ascii_text.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/scoped_flag.h"
#include "doorkit/output/caller_frames.h"
#include "doorkit/platform/console_link.h"
#include "doorkit/platform/end_requests.h"

namespace doorkit {
namespace {

// Reads per side and call are bounded, so that a flood on one side cannot starve the other;
// what is left is read at the next call.
constexpr int kReadsPerCall = 16;

std::int32_t Sooner(std::int32_t a, std::int32_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

void Enqueue(const KeyBatch& batch, bool local) {
  LineState& state = Kit().input;
  for (const DoorKey key : batch) {
    if (key == doorkey::kNone) continue;
    NoteKeyPressed(local);
    // The reads below take no more than there is room for; should a key come beyond that,
    // it is dropped rather than the memory grown.
    (local ? state.localPending : state.keys).Push(KeyEvent{key, local});
  }
}

// A caller whose terminal takes UTF-8 types in it as well.
KeyBatch CallerKeys(LineState& state, const KeyBatch& keys) {
  return doorControl.userUtf8 ? state.callerText.Decode(keys) : keys;
}

// Input is read only as far as the queue has room for it: the rest waits where it is (in the
// kernel's buffer, where the flow control of a socket or pseudo-terminal slows a flood down)
// and is read as the program takes keys. Bytes the decoders hold back may still become keys,
// so they count against the room.
std::size_t RoomForCallerBytes(const LineState& state) {
  const std::size_t held = state.callerFilter.held();
  return state.keys.room() > held ? state.keys.room() - held : 0;
}

std::size_t RoomForLocalBytes(const LineState& state) {
  const std::size_t owed = LocalKeyDecoder::kMostOwed;
  return state.localPending.room() > owed ? state.localPending.room() - owed : 0;
}

// True when the line is gone. Keys that came before it went still reach the program.
bool ReadCaller(KitState& kit, std::int64_t now) {
  if (!kit.line) return false;
  bool lost = false;
  std::array<unsigned char, 256> buffer{};
  for (int i = 0; i < kReadsPerCall && !lost; ++i) {
    const std::size_t room = std::min(buffer.size(), RoomForCallerBytes(kit.input));
    if (room == 0) break;
    const std::size_t n = kit.line->Read(std::span(buffer).first(room), lost);
    for (std::size_t k = 0; k < n; ++k) Enqueue(CallerKeys(kit.input, kit.input.callerFilter.Feed(buffer[k], now)), false);
    if (n == 0) break;
  }
  Enqueue(CallerKeys(kit.input, kit.input.callerFilter.Expire(now)), false);
  kit.input.lineGone = lost;
  return lost;
}

void ReadConsole(KitState& kit, std::int64_t now) {
  if (!kit.console) return;
  kit.input.localDecoder.set_utf8(kit.console->WantsUtf8());
  std::array<unsigned char, 256> buffer{};
  for (int i = 0; i < kReadsPerCall; ++i) {
    const std::size_t room = std::min(buffer.size(), RoomForLocalBytes(kit.input));
    if (room == 0) break;
    const std::size_t n = kit.console->ReadKeys(std::span(buffer).first(room));
    for (std::size_t k = 0; k < n; ++k) Enqueue(kit.input.localDecoder.Feed(buffer[k], now), true);
    if (n == 0) break;
  }
  Enqueue(kit.input.localDecoder.Expire(now), true);
}

struct HeldFile {
  const void* file;
  std::string path;
};
std::vector<HeldFile>& HeldFiles() {
  static std::vector<HeldFile> files;
  return files;
}

// Local keys go to the sysop's hot keys first, one at a time: a hot key may run a chat or a
// shell that reads keys itself, and the keys behind it keep their order. A key for the program
// that finds no room (the caller's keys fill the queue) waits, and so do the program's keys
// behind it, in order; the sysop's hot keys among them are served at once.
void OfferLocalKeys() {
  // A chat or a shell started while the program holds a shared file (DoorKernel in a wait for
  // another node's file) would keep every other node waiting on it: the keys wait for the next
  // wait of the program, when it holds none.
  if (!HeldFiles().empty()) return;
  KeyQueue& pending = Kit().input.localPending;
  std::size_t waiting = 0;  // the first keys of `pending`, for the program, find no room
  while (waiting < pending.size()) {
    const KeyEvent event = pending.TakeAt(waiting);
    if (HandleSysopKey(event.key)) {
      waiting = 0;  // what it served meanwhile may have made room
    } else if (waiting == 0 && RoomForCallerBytes(Kit().input) > 0) {
      Kit().input.keys.Push(event);
    } else {
      pending.InsertAt(waiting++, event);
    }
  }
}

bool ReadInput() {
  auto& kit = Kit();
  const std::int64_t now = kit.clock->MonotonicMs();
  const bool lost = ReadCaller(kit, now);
  ReadConsole(kit, now);
  OfferLocalKeys();
  return lost;
}

// What DoorKernel and every wait serve. A line found gone ends the session once no key is left
// for the program: keys the caller typed before hanging up are still the program's, but a door
// waiting for another node's file notices the caller's end at once.
void Serve() {
  ServeEndRequests();
  const bool lost = ReadInput();
  ServeSysopConsole();
  if (lost && Kit().input.keys.empty()) CarrierLost("Carrier lost");
  ServeStalledOutput();
  ServeSession();
  FlushOutput();
}


void LogHeldFiles(std::string_view paths) { LogEvent("Fault: a key wait began with shared files held open: " + std::string(paths)); }

HeldFileHandler heldFileHandler = LogHeldFiles;


void CheckNoFileHeld() {
  if (HeldFiles().empty()) return;
  std::string paths;
  for (const HeldFile& held : HeldFiles()) paths += (paths.empty() ? "" : ", ") + held.path;
  heldFileHandler(paths);
}

}  // namespace

void SetHeldFileHandler(HeldFileHandler handler) { heldFileHandler = handler ? handler : LogHeldFiles; }

void NoteFileOpen(const void* file, std::string_view path) { HeldFiles().push_back({file, std::string(path)}); }

void NoteFileClosed(const void* file) {
  std::erase_if(HeldFiles(), [file](const HeldFile& held) { return held.file == file; });
}



void ServeLine() { Serve(); }

void DropLateReplies() {
  // Enough for a terminal that answers slowly; a query it never answers costs no more.
  constexpr std::int64_t kMostWaitMs = 1000;
  auto& kit = Kit();
  if (!kit.line || kit.input.carrierLost) return;
  const std::int64_t deadline = kit.clock->MonotonicMs() + kMostWaitMs;
  while (CallerReplies().cursorReports < kit.input.cursorQueries && !kit.input.lineGone &&
         PendingEndRequest() == EndRequest::kNone) {
    const std::int64_t left = deadline - kit.clock->MonotonicMs();
    if (left <= 0) return;
    WaitForInput(static_cast<std::int32_t>(left));
    ReadCaller(kit, kit.clock->MonotonicMs());
  }
}

void WaitForRoom() {
  auto& kit = Kit();
  if (kit.input.waitingForRoom || kit.input.exiting) return;
  // Output made while the session is served (a time warning, a chat) is kept without waiting
  // again.
  ScopedFlag waiting(kit.input.waitingForRoom);
  while (kit.line && kit.line->Unsent() > kMostUnsentOutput / 2) {
    Serve();
    WaitForInput(-1);
  }
}

void ServeStalledOutput() {
  auto& kit = Kit();
  if (kit.input.outputStalledSinceMs < 0 || kit.input.exiting || doorControl.inactivitySeconds <= 0) return;
  NoteCallerReading();
  const std::int64_t since = kit.input.outputStalledSinceMs;
  if (since < 0) return;
  if (kit.clock->MonotonicMs() - since < std::int64_t{doorControl.inactivitySeconds} * 1000) return;
  CarrierLost("Carrier lost: the caller has read nothing for " + std::to_string(doorControl.inactivitySeconds) +
              " seconds");
}

std::int32_t MsUntilOutputGivenUp() {
  auto& kit = Kit();
  const std::int64_t since = kit.input.outputStalledSinceMs;
  if (since < 0 || doorControl.inactivitySeconds <= 0) return -1;
  const std::int64_t left = since + std::int64_t{doorControl.inactivitySeconds} * 1000 - kit.clock->MonotonicMs();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, 0x7FFFFFFF));
}

void WaitForInput(std::int32_t limitMs) {
  auto& kit = Kit();
  const std::int64_t now = kit.clock->MonotonicMs();
  std::int32_t timeout = Sooner(limitMs, MsUntilSessionEvent());
  timeout = Sooner(timeout, MsUntilOutputGivenUp());
  timeout = Sooner(timeout, kit.input.callerFilter.MsUntilExpiry(now));
  timeout = Sooner(timeout, kit.input.localDecoder.MsUntilExpiry(now));

  // A side whose keys have no room is not watched: its input waits until the program takes
  // keys, and the wait sleeps meanwhile instead of waking for input it would not read.
  std::vector<WaitHandle> handles = kit.input.waitHandles;
  if (kit.line && !kit.input.lineGone && RoomForCallerBytes(kit.input) > 0) handles.push_back(kit.line->InputHandle());
  if (kit.console && RoomForLocalBytes(kit.input) > 0) handles.push_back(kit.console->InputHandle());
  handles.push_back(EndRequestHandle());
  handles.push_back(SysopConsoleListener());
  std::erase(handles, kNoWaitHandle);
  // Output the line keeps goes out as soon as the caller takes more.
  const WaitHandle writable = kit.line && kit.line->Unsent() > 0 ? kit.line->OutputHandle() : kNoWaitHandle;
  kit.clock->WaitReadableOrWritable(handles, writable, timeout);
}

KeyEvent GetKeyEvent(bool wait) {
  if (wait) CheckNoFileHeld();
  for (;;) {
    ServeLine();
    if (auto event = Kit().input.keys.Pop()) {
      doorControl.lastInputLocal = event->local;
      return *event;
    }
    if (!wait) return KeyEvent{};
    WaitForInput(-1);
  }
}

void SetEscapeGap(int milliseconds) {
  const int gap = std::clamp(milliseconds, 10, 2000);
  Kit().input.localDecoder.set_gapMs(gap);
  Kit().input.callerFilter.set_gapMs(gap);
}

void SendTerminalQuery(std::string_view query) {
  if (query.find("\x1b[!") != std::string_view::npos) Kit().input.callerFilter.ExpectRipReply();
  SendCallerFrame();  // the query follows what was drawn before it
  SendToCaller(query);
}

const TerminalReplies& CallerReplies() { return Kit().input.callerFilter.replies(); }

std::optional<CursorPosition> QueryCursorPosition(int timeoutMs) {
  auto& kit = Kit();
  if (!kit.line) return std::nullopt;
  const int before = CallerReplies().cursorReports;
  ++kit.input.cursorQueries;
  SendTerminalQuery("\x1b[6n");
  const std::int64_t deadline = kit.clock->MonotonicMs() + std::max(timeoutMs, 0);
  for (;;) {
    ServeLine();
    const TerminalReplies& replies = CallerReplies();
    if (replies.cursorReports != before) return CursorPosition{replies.cursorRow, replies.cursorColumn};
    const std::int64_t left = deadline - kit.clock->MonotonicMs();
    if (left <= 0) return std::nullopt;
    WaitForInput(static_cast<std::int32_t>(left));
  }
}

void AddWaitHandle(WaitHandle handle) {
  auto& list = Kit().input.waitHandles;
  if (handle != kNoWaitHandle && std::find(list.begin(), list.end(), handle) == list.end()) list.push_back(handle);
}

void RemoveWaitHandle(WaitHandle handle) { std::erase(Kit().input.waitHandles, handle); }

}  // namespace doorkit

void DoorKernel() { doorkit::Serve(); }

void DoorSleep(int32_t milliseconds) {
  doorkit::FlushOutput();
  if (milliseconds > 0) doorkit::KitClock().Sleep(milliseconds);
}

char DoorGetKey(bool wait) {
  for (;;) {
    const doorkit::KeyEvent event = doorkit::GetKeyEvent(wait);
    if (event.key == doorkey::kNone) return 0;
    // Extended local keys are for hot keys and field editing, not for the program's answers.
    if (doorkey::IsCharacter(event.key)) return static_cast<char>(event.key);
  }
}

char DoorGetAnswer(const char* allowedKeys) {
  if (!allowedKeys || !*allowedKeys) return 0;
  for (;;) {
    const char key = doorkit::AsciiUpper(DoorGetKey(true));
    for (const char* allowed = allowedKeys; *allowed; ++allowed)
      if (doorkit::AsciiUpper(*allowed) == key) return *allowed;
  }
}

void DoorClearKeyBuffer() {
  // Typing ahead beyond the queue waits unread: it is read and cleared too, a bounded number
  // of times, so that a caller who never stops typing cannot hold the program here.
  constexpr int kMostRounds = 64;
  doorkit::ServeEndRequests();
  auto& keys = doorkit::Kit().input.keys;
  for (int round = 0; round < kMostRounds; ++round) {
    doorkit::ReadInput();
    const bool filled = doorkit::RoomForCallerBytes(doorkit::Kit().input) == 0;
    keys.Clear();
    if (!filled) return;
  }
}
