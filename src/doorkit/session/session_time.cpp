// The caller's time and the inactivity limit, served inside every wait of the kit.
#include <algorithm>
#include <cstdio>

#include "doorkit/config/kit_settings.h"
#include "doorkit/scoped_flag.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

// The caller's limits are two moments on the monotonic clock, the end of the time and the last
// key, both set by StartSessionTime; before that no limit is served. ServeSession compares them
// with the present, warns and ends the session, while MsUntilSessionEvent works out from the same
// state how long a wait may last before that is due again. The state also remembers which warnings
// went out, so that frequent calls do not repeat them; a key or added time can make them due
// again.
constexpr std::int64_t kMinuteMs = 60000;
constexpr std::int64_t kInactivityWarningMs = config::kInactivityWarningSeconds * 1000;
// One day, the ceiling for a start and for an adjustment alike.
constexpr std::int64_t kMostMs = std::int64_t{24} * 60 * kMinuteMs;

constexpr const char* kInactivityWarning =
    "WARNING: Inactivity timeout in 10 seconds, press a key now to remain online.";
constexpr const char* kInactivityEnd = "Maximum user inactivity time has elapsed, please call again.";
constexpr const char* kMinutesLeft = "WARNING: You only have %d minute(s) remaining for this session.";
constexpr const char* kTimeUp = "Sorry, you have used up of your time for this session.";

SessionTime& Time() { return Kit().session.time; }
std::int64_t NowMs() { return KitClock().MonotonicMs(); }
bool TimeLimited() { return !(doorControl.disableFlags & kDoorDisableTimeLimit); }
// The sysop's shell is no idle time of the caller's.
bool InactivityLimited() { return doorControl.inactivitySeconds > 0 && !Kit().session.inShell; }

std::int64_t RemainingMs() { return Time().endMs - NowMs(); }
// 60000 ms gives 1 and 60001 gives 2; 0 stays 0.
int MinutesRoundedUp(std::int64_t ms) { return static_cast<int>((ms + kMinuteMs - 1) / kMinuteMs); }


void ServeTimeLimit() {
  SessionTime& t = Time();
  const std::int64_t remaining = RemainingMs();
  if (remaining <= 0) {
    SendTimeMessage(kTimeUp);
    EndSession(3, false, "Time used up");
  }
  if (t.nextWarningMinute >= 1 && remaining <= t.nextWarningMinute * kMinuteMs) {
    // Names the minutes really left when a check comes late: with the warning for 3 pending and 90
    // seconds left, it says 2 and leaves 1 as the next, skipping the missed one.
    const int minutes = std::min(t.nextWarningMinute, MinutesRoundedUp(remaining));
    t.nextWarningMinute = minutes - 1;
    char text[96];
    std::snprintf(text, sizeof text, kMinutesLeft, minutes);
    SendTimeMessage(text);
  }
}

void ServeInactivity() {
  SessionTime& t = Time();
  const std::int64_t limit = std::int64_t{doorControl.inactivitySeconds} * 1000;
  const std::int64_t idle = NowMs() - t.lastKeyMs;
  if (idle >= limit) {
    SendTimeMessage(kInactivityEnd);
    EndSession(4, true, "Inactivity");
  }
  // With a limit shorter than the warning's lead, the threshold is 0 and the warning goes out at
  // the first check of the idle spell.
  if (!t.inactivityWarned && idle >= std::max<std::int64_t>(0, limit - kInactivityWarningMs)) {
    t.inactivityWarned = true;
    SendTimeMessage(kInactivityWarning);
  }
}

}  // namespace

void StartSessionTime(std::int64_t secondsLeft) {
  SessionTime& t = Time();
  t.started = true;
  // Clamped before the multiplication, so a huge value cannot overflow; a negative one means the
  // time is up at once.
  t.endMs = NowMs() + std::clamp<std::int64_t>(secondsLeft, 0, kMostMs / 1000) * 1000;
  t.lastKeyMs = NowMs();
  t.inactivityWarned = false;
  t.nextWarningMinute = 3;
}

std::int64_t SecondsLeft() {
  if (!Time().started) return 0;
  return std::max<std::int64_t>(0, RemainingMs() / 1000);
}

int MinutesLeft() {
  if (!Time().started) return 0;
  return MinutesRoundedUp(std::max<std::int64_t>(0, RemainingMs()));
}

void AdjustTimeLeft(int minutes) {
  SessionTime& t = Time();
  const std::int64_t now = NowMs();
  // The end never moves behind the present: taking a minute when less is left makes the time run
  // out now.
  t.endMs = std::clamp<std::int64_t>(t.endMs + minutes * kMinuteMs, now, now + kMostMs);
  // Added time makes passed warnings due again, but only those below the minute now showing: from
  // 30 seconds left, one more minute gives 90 seconds, rounded up to 2, so the warning for 1
  // returns.
  if (minutes > 0) t.nextWarningMinute = std::max(t.nextWarningMinute, std::min(3, MinutesRoundedUp(t.endMs - now) - 1));
  LogEvent(minutes > 0 ? "Sysop gave the caller a minute more" : "Sysop took a minute of the caller's time");
  LocalScreenChanged();
}

void SendTimeMessage(std::string_view text) {
  const std::string framed = "\n\r" + std::string(text) + "\n\r\n\r";
  if (doorControl.timeMessageHook) doorControl.timeMessageHook(framed.c_str());
  else DoorPrintf("%s", framed.c_str());
}

void ServeSession() {
  SessionState& session = Kit().session;
  // Stands before the guards below, so late replies are handled even when no session time has
  // started.
  ServeLateTerminalCheck();
  // Time warnings due during the terminal check come after it: printed between its probes,
  // they would move the cursor the check measures.
  if (!session.time.started || session.serving || session.ending || session.checkingTerminal) return;
  ScopedFlag serving(session.serving);  // hooks it calls do not re-enter it
  if (TimeLimited()) ServeTimeLimit();
  if (InactivityLimited()) ServeInactivity();
  const int minutesLeft = MinutesLeft();
  if (minutesLeft != session.time.shownMinutesLeft) {
    session.time.shownMinutesLeft = minutesLeft;
    if (doorControl.statusLineOn) LocalScreenChanged();
  }
}

std::int32_t MsUntilSessionEvent() {
  const SessionTime& t = Time();
  if (!t.started || Kit().session.ending || Kit().session.checkingTerminal) return -1;
  std::int64_t soonest = -1;
  const auto consider = [&soonest](std::int64_t ms) {
    // An overdue event counts as 0, to be served at once; a negative value would be mistaken for
    // -1, no event.
    ms = std::max<std::int64_t>(0, ms);
    if (soonest < 0 || ms < soonest) soonest = ms;
  };
  if (TimeLimited()) {
    const std::int64_t remaining = RemainingMs();
    consider(remaining);
    if (t.nextWarningMinute >= 1) consider(remaining - t.nextWarningMinute * kMinuteMs);
    // With 150000 ms left this gives 30000, when the count drops from 3 to 2. Shifting by one
    // makes a full minute give 60000, where a plain remainder would give 0 and wake the wait at
    // once.
    if (doorControl.statusLineOn && remaining > 0) consider((remaining - 1) % kMinuteMs + 1);  // the shown minute ends
  }
  if (InactivityLimited()) {
    const std::int64_t limit = std::int64_t{doorControl.inactivitySeconds} * 1000;
    const std::int64_t idle = NowMs() - t.lastKeyMs;
    if (!t.inactivityWarned) consider(limit - kInactivityWarningMs - idle);
    consider(limit - idle);
  }
  // Still -1 when neither limit applies; a long inactivity limit is capped to fit the 32-bit
  // result.
  return static_cast<std::int32_t>(std::min<std::int64_t>(soonest, 0x7FFFFFFF));
}

// Keys of either side count alike, so the argument is ignored. Clearing the flag lets the next
// idle spell warn again.
void NoteKeyPressed(bool) {
  SessionTime& t = Time();
  t.lastKeyMs = NowMs();
  t.inactivityWarned = false;
}

}  // namespace doorkit
