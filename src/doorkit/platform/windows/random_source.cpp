#include "doorkit/platform/random_source.h"

#include "doorkit/platform/windows/win32.h"

// The system's generator (RtlGenRandom), exported by advapi32 under this name.
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace doorkit {

bool SystemRandomBytes(std::span<unsigned char> into) {
  constexpr std::size_t kMostAtOnce = 1 << 20;
  while (!into.empty()) {
    const std::size_t count = into.size() < kMostAtOnce ? into.size() : kMostAtOnce;
    if (!SystemFunction036(into.data(), static_cast<ULONG>(count))) return false;
    into = into.subspan(count);
  }
  return true;
}

}  // namespace doorkit
