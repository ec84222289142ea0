#include "support/fake_clock.h"

#include <time.h>

namespace testing_support {

std::tm FakeClock::ToLocal(std::int64_t calendarTime) {
  const auto t = static_cast<time_t>(calendarTime);
  std::tm out{};
  ::gmtime_r(&t, &out);
  return out;
}

void FakeClock::WaitReadable(std::span<const doorkit::WaitHandle>, std::int32_t timeoutMs) {
  if (onWait_) onWait_();
  std::optional<std::int64_t> next;
  for (auto& source : sources_) {
    const auto due = source();
    if (due && (!next || *due < *next)) next = due;
  }
  if (next && *next <= monotonicMs_) return;  // something is ready now
  if (next && (timeoutMs < 0 || *next < monotonicMs_ + timeoutMs)) {
    monotonicMs_ = *next;
    return;
  }
  // Nothing will ever arrive: an unlimited wait would never end, so time moves by a minute.
  Advance(timeoutMs < 0 ? 60000 : timeoutMs);
}

std::int64_t CalendarTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<std::int64_t>(::timegm(&tm));
}

}  // namespace testing_support
