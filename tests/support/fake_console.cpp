/*
 * Plays scripted keys and a pretend shell against the FakeClock. Type queues bursts with due
 * times, the event source tells the clock when the first is due, and ReadKeys hands it over once
 * that time has come.
 */
#include "support/fake_console.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

FakeConsole::FakeConsole(FakeClock& clock, bool utf8) : clock_(clock), utf8_(utf8) {
  // The clock keeps this callback and its `this`, so the clock must not wait once the console is
  // gone.
  clock_.AddEventSource([this]() -> std::optional<std::int64_t> {
    if (script_.empty()) return std::nullopt;
    return script_.front().dueMs;
  });
}

void FakeConsole::Type(std::string_view bytes, std::int64_t afterMs) {
  lastScriptedMs_ = std::max(lastScriptedMs_, clock_.MonotonicMs()) + afterMs;
  script_.push_back(Keys{lastScriptedMs_, std::string(bytes)});
}

// One scripted burst per read, as a terminal delivers a key's bytes together.
std::size_t FakeConsole::ReadKeys(std::span<unsigned char> into) {
  if (script_.empty() || script_.front().dueMs > clock_.MonotonicMs()) return 0;
  Keys& next = script_.front();
  const std::size_t n = std::min(into.size(), next.bytes.size());
  std::memcpy(into.data(), next.bytes.data(), n);
  // What did not fit stays queued for the next read.
  next.bytes.erase(0, n);
  if (next.bytes.empty()) script_.pop_front();
  return n;
}

void FakeConsole::StartShell() {
  ++shellsRun_;
  shellEndsMs_ = clock_.MonotonicMs() + shellMs_;
}

bool FakeConsole::ShellRunning() {
  if (clock_.MonotonicMs() >= shellEndsMs_) return false;
  if (whileShellRuns_) whileShellRuns_();
  return true;
}

}  // namespace testing_support
