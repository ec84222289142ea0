/*
 * Implements Clock on the system's calls: calendar time from time(), intervals from the monotonic
 * clock, which setting the date does not move, and waits through poll. It keeps no state. Both
 * waits end in one poll call and report nothing, so callers must find out for themselves what is
 * ready.
 */
#include "doorkit/platform/clock.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <vector>

namespace doorkit {
namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t Now() override { return static_cast<std::int64_t>(::time(nullptr)); }

  std::tm ToLocal(std::int64_t calendarTime) override {
    const auto t = static_cast<time_t>(calendarTime);
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
  }

  std::int64_t MonotonicMs() override {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // 12 s and 345678901 ns give 12345.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  void Sleep(std::int32_t milliseconds) override {
    if (milliseconds <= 0) return;
    timespec ts{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep leaves the unslept rest in ts, so an interrupted sleep goes on instead of starting
    // over.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }

  void WaitReadable(std::span<const WaitHandle> handles, std::int32_t timeoutMs) override {
    WaitReadableOrWritable(handles, kNoWaitHandle, timeoutMs);
  }

  void WaitReadableOrWritable(std::span<const WaitHandle> handles, WaitHandle writable, std::int32_t timeoutMs) override {
    std::vector<pollfd> fds;
    // Negative handles are left out; with none left, poll just sleeps for the timeout.
    for (const WaitHandle handle : handles)
      if (handle >= 0) fds.push_back(pollfd{static_cast<int>(handle), POLLIN, 0});
    if (writable >= 0) fds.push_back(pollfd{static_cast<int>(writable), POLLOUT, 0});
    ::poll(fds.data(), fds.size(), timeoutMs);
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace doorkit
