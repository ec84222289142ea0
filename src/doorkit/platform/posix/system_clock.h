/*
 * Declares the factory for the Clock that reads system time.
 */
#pragma once
#include <memory>

#include "doorkit/seams.h"

namespace doorkit {
std::unique_ptr<Clock> MakeSystemClock();
}
