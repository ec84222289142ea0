#pragma once
// What a wait of the kit watches: the caller's line, the local console, the sysop console's
// listener and end requests each offer a handle that becomes ready when there is something to
// serve. A descriptor on POSIX systems, a waitable object handle on Windows.
#include <cstdint>

namespace doorkit {

using WaitHandle = std::intptr_t;
constexpr WaitHandle kNoWaitHandle = -1;

}  // namespace doorkit
