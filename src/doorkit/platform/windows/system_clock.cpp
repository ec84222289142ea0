#include "doorkit/platform/clock.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "doorkit/platform/windows/win32.h"

namespace doorkit {
namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t Now() override { return static_cast<std::int64_t>(std::time(nullptr)); }

  std::tm ToLocal(std::int64_t calendarTime) override {
    const auto t = static_cast<std::time_t>(calendarTime);
    std::tm out{};
    ::localtime_s(&out, &t);
    return out;
  }

  std::int64_t MonotonicMs() override { return static_cast<std::int64_t>(::GetTickCount64()); }

  void Sleep(std::int32_t milliseconds) override {
    if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
  }

  void WaitReadable(std::span<const WaitHandle> handles, std::int32_t timeoutMs) override {
    WaitReadableOrWritable(handles, kNoWaitHandle, timeoutMs);
  }

  // The handles are waitable objects: events of the line and of end requests, the console's
  // input; `writable` is the line's event for room to write. One handle may come twice (a
  // socket's event serves input and output) but is waited on once, as the system requires.
  // At most MAXIMUM_WAIT_OBJECTS are watched, which is far more than the kit has.
  void WaitReadableOrWritable(std::span<const WaitHandle> handles, WaitHandle writable, std::int32_t timeoutMs) override {
    std::vector<HANDLE> objects;
    const auto watch = [&objects](WaitHandle handle) {
      const auto object = reinterpret_cast<HANDLE>(handle);
      if (handle != kNoWaitHandle && objects.size() < MAXIMUM_WAIT_OBJECTS &&
          std::find(objects.begin(), objects.end(), object) == objects.end())
        objects.push_back(object);
    };
    for (const WaitHandle handle : handles) watch(handle);
    watch(writable);
    const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    if (objects.empty()) {
      if (timeoutMs != 0) ::Sleep(timeout);
      return;
    }
    ::WaitForMultipleObjects(static_cast<DWORD>(objects.size()), objects.data(), FALSE, timeout);
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace doorkit
