/*
 * Plays scripted input by the FakeClock and records the door's output. Type, HangUpAfter and
 * InputEndsAfter add to one queue, NextDue tells the clock when its first event is due, and Read
 * consumes it. After a full hang-up Write refuses bytes and sent() stops flushing the kit.
 */
#include "support/fake_line.h"

#include <algorithm>
#include <cstring>

#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"

namespace testing_support {

FakeLine::FakeLine(FakeClock& clock) : clock_(clock) {
  clock_.AddEventSource([this] { return NextDue(); });
}

void FakeLine::Type(std::string_view bytes, std::int64_t afterMs) {
  // Counts from the later of the last event and now: last 500, now 2000, afterMs 100 gives 2100.
  lastScriptedMs_ = std::max(lastScriptedMs_, clock_.MonotonicMs()) + afterMs;
  script_.push_back(Event{lastScriptedMs_, std::string(bytes)});
}

void FakeLine::HangUpAfter(std::int64_t afterMs) {
  lastScriptedMs_ = std::max(lastScriptedMs_, clock_.MonotonicMs()) + afterMs;
  script_.push_back(Event{lastScriptedMs_, {}, true});
}

void FakeLine::InputEndsAfter(std::int64_t afterMs) {
  lastScriptedMs_ = std::max(lastScriptedMs_, clock_.MonotonicMs()) + afterMs;
  script_.push_back(Event{lastScriptedMs_, {}, true, false});
}

std::optional<std::int64_t> FakeLine::NextDue() const {
  if (script_.empty()) return std::nullopt;
  return script_.front().dueMs;
}

std::size_t FakeLine::Read(std::span<unsigned char> into, bool& carrierLost) {
  carrierLost = false;
  if (hungUp_ || inputEnded_) {
    carrierLost = true;
    return 0;
  }
  if (script_.empty()) {
    carrierLost = dropWhenDrained_;
    return 0;
  }
  Event& next = script_.front();
  if (next.dueMs > clock_.MonotonicMs()) return 0;
  // The flag outlives the event, so later reads report the lost carrier too.
  if (next.hangUp) {
    (next.outputToo ? hungUp_ : inputEnded_) = true;
    script_.pop_front();
    carrierLost = true;
    return 0;
  }
  const std::size_t n = std::min(into.size(), next.bytes.size());
  std::memcpy(into.data(), next.bytes.data(), n);
  next.bytes.erase(0, n);
  if (next.bytes.empty()) script_.pop_front();
  return n;
}

const std::string& FakeLine::sent() const {
  if (!hungUp_) doorkit::FlushOutput();
  return sent_;
}

void FakeLine::ClearSent() {
  // Flushes first, so that output still buffered does not turn up after the clearing.
  sent();
  sent_.clear();
  writeEnds_.clear();
  programScreens_.clear();
}

bool FakeLine::Write(std::string_view bytes) {
  // Counts refused writes as well.
  ++writeCount_;
  if (hungUp_) return false;
  sent_.append(bytes);
  writeEnds_.push_back(sent_.size());
  programScreens_.push_back(doorkit::Kit().output.local);
  return true;
}

}  // namespace testing_support
