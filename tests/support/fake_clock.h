#pragma once
// A clock that tests move by hand. Waiting advances it to the next moment something is due
// (input scripted on a FakeLine) or by the full timeout; it never blocks.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "doorkit/seams.h"

namespace testing_support {

class FakeClock final : public doorkit::Clock {
 public:
  // Starts at a calendar time (UTC, interpreted as local time) and monotonic time 0.
  explicit FakeClock(std::int64_t calendarTime = 1798761600 /* 2027-01-01 00:00:00 */)
      : start_(calendarTime) {}

  std::int64_t Now() override { return start_ + monotonicMs_ / 1000; }
  std::tm ToLocal(std::int64_t calendarTime) override;
  std::int64_t MonotonicMs() override { return monotonicMs_; }
  void Sleep(std::int32_t milliseconds) override {
    if (onSleep_) onSleep_(milliseconds);
    Advance(milliseconds);
  }
  void WaitReadable(std::span<const doorkit::WaitHandle> handles, std::int32_t timeoutMs) override;

  void Advance(std::int64_t milliseconds) { monotonicMs_ += milliseconds > 0 ? milliseconds : 0; }
  // The local time zone, as seconds east of UTC (0 at the start): a node whose TZ differs.
  void set_utcOffset(std::int64_t seconds) { utcOffset_ = seconds; }
  // Called at the start of every Sleep, to look at what shows while the door sleeps.
  void set_onSleep(std::function<void(std::int32_t)> observer) { onSleep_ = std::move(observer); }
  // Called at the start of every WaitReadable, to look at what the door has sent by then.
  void set_onWait(std::function<void()> observer) { onWait_ = std::move(observer); }
  // Sources of scripted events: each returns the monotonic time of its next event, if any.
  void AddEventSource(std::function<std::optional<std::int64_t>()> nextEventMs) {
    sources_.push_back(std::move(nextEventMs));
  }

 private:
  std::int64_t start_;
  std::int64_t monotonicMs_ = 0;
  std::int64_t utcOffset_ = 0;
  std::vector<std::function<std::optional<std::int64_t>()>> sources_;
  std::function<void(std::int32_t)> onSleep_;
  std::function<void()> onWait_;
};

// A calendar time from a UTC date and time, for FakeClock.
std::int64_t CalendarTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

}  // namespace testing_support
