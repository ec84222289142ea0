#pragma once
// The operating system's random source: numbers that no one can foresee from the time or from
// anything else the door shows (getrandom on Linux, the system's generator on Windows).
#include <span>

namespace doorkit {

// Fills `into` with random bytes; false when the system cannot give them.
bool SystemRandomBytes(std::span<unsigned char> into);

}  // namespace doorkit
