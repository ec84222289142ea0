#include "support/fake_clock.h"

#include <chrono>

namespace testing_support {

// The fake clock's local time is UTC, worked out from the civil calendar (no time zone, on
// any system).
std::tm FakeClock::ToLocal(std::int64_t calendarTime) {
  using namespace std::chrono;
  const sys_seconds time{seconds{calendarTime + utcOffset_}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  std::tm out{};
  out.tm_year = static_cast<int>(date.year()) - 1900;
  out.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  out.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  out.tm_hour = static_cast<int>(clock.hours().count());
  out.tm_min = static_cast<int>(clock.minutes().count());
  out.tm_sec = static_cast<int>(clock.seconds().count());
  out.tm_wday = static_cast<int>(weekday{day}.c_encoding());
  out.tm_yday = static_cast<int>((day - sys_days{date.year() / January / 1}).count());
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
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / month / day};
  return (date + hours{hour} + minutes{minute} + seconds{second}).time_since_epoch().count();
}

}  // namespace testing_support
