#include "standings/open_or_make.h"

#include <cstdint>

#include "doorkit/door.h"

namespace standings {
namespace {

constexpr std::int64_t kRetryLimitMs = 20000;  // as long as an open waits for another node's lock

}  // namespace

std::unique_ptr<common::SharedFile> OpenOrMake(const char* path, std::span<const unsigned char> initial) {
  const std::string_view contents(reinterpret_cast<const char*>(initial.data()), initial.size());
  doorkit::Clock& clock = DoorClock();
  const std::int64_t start = clock.MonotonicMs();
  // Another node may make the file between this node's open and its making, and delete it again
  // (scores.tmp, shown and deleted) before this node reopens it: then it is made again.
  for (;;) {
    common::OpenResult opened = common::OpenWithRetry(path, "r+b");
    if (opened || opened.error != common::OpenError::kNotFound) return std::move(opened.file);
    opened = common::MakeSharedFile(path, contents);
    if (opened || opened.error != common::OpenError::kExists) return std::move(opened.file);
    if (clock.MonotonicMs() - start >= kRetryLimitMs) return nullptr;
    DoorKernel();
    clock.Sleep(1);
  }
}

}  // namespace standings
