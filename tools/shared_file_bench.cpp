// shared_file_bench: what the shared files cost a node.
//
// Prints, in a scratch directory:
//   - opens of a 65-byte-record file per second ("r+b", read one record, close), uncontended;
//   - the processor time a node uses while it waits for a file that another process holds
//     (the holder lets go after the wait).
//
//   shared_file_bench [--opens N] [--wait-ms N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/shared_file.h"

namespace {

double NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double ProcessorMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  int opens = 20000;
  int waitMs = 2000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--opens") == 0) opens = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--wait-ms") == 0) waitMs = std::atoi(argv[i + 1]);
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("cube-shared-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "CB-USER.DAT").string();
  {
    auto made = common::OpenWithRetry(path, "wb");
    if (!made) return 1;
    const std::string records(65 * 100, '\0');
    made.file->Write(records);
  }

  unsigned char record[65];
  double start = NowMs();
  for (int i = 0; i < opens; ++i) {
    auto opened = common::OpenWithRetry(path, "r+b");
    if (!opened || opened.file->Read(record, sizeof record) != sizeof record) return 1;
  }
  double elapsed = NowMs() - start;
  std::printf("uncontended open, read a record, close: %.0f per second (%.1f us each)\n",
              opens / elapsed * 1000.0, elapsed * 1000.0 / opens);

  int ready[2];
  if (::pipe(ready) != 0) return 1;
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto held = common::OpenWithRetry(path, "r+b");
    const char byte = held ? 1 : 0;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    const timespec hold{waitMs / 1000, static_cast<long>(waitMs % 1000) * 1000000L};
    ::nanosleep(&hold, nullptr);
    ::_exit(0);
  }
  char byte = 0;
  if (::read(ready[0], &byte, 1) != 1 || byte != 1) return 1;
  const double cpuBefore = ProcessorMs();
  start = NowMs();
  auto waited = common::OpenWithRetry(path, "r+b");
  elapsed = NowMs() - start;
  const double cpu = ProcessorMs() - cpuBefore;
  ::waitpid(holder, nullptr, 0);
  std::printf("waiting %.0f ms for a held file: %.1f ms of processor time (%.2f%%), %s\n", elapsed, cpu,
              cpu / elapsed * 100.0, waited ? "then opened" : "not opened");
  waited = {};
  fs::remove_all(dir);
  return 0;
}
