#include "doorkit/platform/clock.h"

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

  // The handles are waitable objects: events of the line and of end requests, the console's
  // input. At most MAXIMUM_WAIT_OBJECTS are watched, which is far more than the kit has.
  void WaitReadable(std::span<const WaitHandle> handles, std::int32_t timeoutMs) override {
    std::vector<HANDLE> objects;
    for (const WaitHandle handle : handles)
      if (handle != kNoWaitHandle && objects.size() < MAXIMUM_WAIT_OBJECTS)
        objects.push_back(reinterpret_cast<HANDLE>(handle));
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
