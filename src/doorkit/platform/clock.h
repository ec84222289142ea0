#pragma once
// The system's clock: calendar time, a monotonic clock, sleeping and the kit's one wait.
#include <memory>

#include "doorkit/seams.h"

namespace doorkit {
std::unique_ptr<Clock> MakeSystemClock();
}  // namespace doorkit
