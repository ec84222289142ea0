/*
 * Fills the span from the kernel's random generator, going on after short reads and EINTR; on
 * false it may be partly filled.
 */
#include "doorkit/platform/random_source.h"

#include <sys/random.h>

#include <cerrno>

namespace doorkit {

bool SystemRandomBytes(std::span<unsigned char> into) {
  while (!into.empty()) {
    const ssize_t n = ::getrandom(into.data(), into.size(), 0);
    if (n > 0) {
      into = into.subspan(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
  return true;
}

}  // namespace doorkit
