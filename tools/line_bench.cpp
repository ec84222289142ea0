// line_bench: what a door costs while it waits for a key, and how fast a key comes back.
//
// Starts a door (by default key_echo_door, beside this program) with its standard input and
// output on pipes or a pseudo-terminal, as a BBS starts a door in stdio mode, and prints:
//   - the processor time the door uses over an idle wait for a key (from /proc/PID/schedstat);
//   - the time from a key written to the door until its echo is back, over many keys.
//
//   line_bench [--idle-seconds N] [--keys N] [--pty] [--door PATH [-- ARGUMENTS...]]
//
// A door given arguments (the game itself, say) is not sent keys: the benchmark waits until its
// first screens are out and it has gone quiet, then measures the processor time of its wait.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Processor time the process has used, in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  in >> nanoseconds;
  return nanoseconds / 1e6;
}

// A line of /proc/PID/status, such as "VmRSS:     1234 kB", as its value.
std::string StatusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) {
      const auto start = line.find_first_not_of(" \t", name.size() + 1);
      return start == std::string::npos ? "" : line.substr(start);
    }
  return "?";
}

struct Door {
  pid_t pid = -1;
  int toDoor = -1;
  int fromDoor = -1;
};

Door Start(const std::string& path, const std::vector<std::string>& arguments, bool pty) {
  Door door;
  int childIn = -1;
  int childOut = -1;
  if (pty) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    childIn = childOut = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    door.toDoor = door.fromDoor = master;
  } else {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::exit(2);
    childIn = in[0];
    childOut = out[1];
    door.toDoor = in[1];
    door.fromDoor = out[0];
  }
  door.pid = ::fork();
  if (door.pid == 0) {
    ::dup2(childIn, 0);
    ::dup2(childOut, 1);
    for (int fd = 3; fd < 256; ++fd) ::close(fd);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    std::perror(path.c_str());
    ::_exit(127);
  }
  ::close(childIn);
  if (childOut != childIn) ::close(childOut);
  return door;
}

bool ReadByte(int fd, int timeoutMs) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) <= 0) return false;
  char byte = 0;
  return ::read(fd, &byte, 1) == 1;
}

// A door that is not sent keys: once it has been quiet for two seconds, its processor time
// over the idle wait. Its cursor position queries are answered as an ANSI terminal answers
// them, so that a door that checks for one goes on to its own first wait for a key.
int MeasureQuietDoor(const Door& door, int idleSeconds) {
  std::size_t bytes = 0;
  std::string seen;  // what came so far, for queries split across reads
  std::size_t queries = 0;
  for (;;) {
    pollfd ready{door.fromDoor, POLLIN, 0};
    if (::poll(&ready, 1, 2000) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(door.fromDoor, buffer, sizeof buffer);
    if (n <= 0) {
      std::fprintf(stderr, "the door ended before it waited\n");
      return 1;
    }
    bytes += static_cast<std::size_t>(n);
    seen.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t at = seen.find("\x1b[6n"); at != std::string::npos; at = seen.find("\x1b[6n", at + 1)) {
      ++queries;
      if (::write(door.toDoor, "\x1b[1;1R", 6) != 6) return 1;
    }
    seen.erase(0, seen.size() > 3 ? seen.size() - 3 : 0);
  }
  const double cpuBefore = CpuMs(door.pid);
  ::sleep(static_cast<unsigned>(idleSeconds));
  const double idleCpu = CpuMs(door.pid) - cpuBefore;
  const std::string resident = StatusField(door.pid, "VmRSS");
  const std::string peak = StatusField(door.pid, "VmHWM");
  const std::string own = StatusField(door.pid, "RssAnon");
  ::close(door.toDoor);  // the caller hangs up
  int status = 0;
  ::waitpid(door.pid, &status, 0);
  std::printf("door: %zu bytes of first screens (%zu cursor position queries answered), then waiting\n", bytes,
              queries);
  std::printf("processor time to start and send the first screens: %.3f ms\n", cpuBefore);
  std::printf("processor time while waiting %d s for a key: %.3f ms (goal: under 10 ms)\n", idleSeconds, idleCpu);
  std::printf("memory of the waiting door: %s resident (at most %s), of which %s its own (not shared)\n",
              resident.c_str(), peak.c_str(), own.c_str());
  std::printf("door's exit status after the caller hung up: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

std::string Beside(const char* self, const char* name) {
  std::string path(self);
  const auto slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
  int idleSeconds = 30;
  int keys = 2000;
  bool pty = false;
  std::string doorPath = Beside(argv[0], "key_echo_door");
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      arguments.assign(argv + i + 1, argv + argc);
      break;
    }
    if (arg == "--idle-seconds" && i + 1 < argc) idleSeconds = std::atoi(argv[++i]);
    else if (arg == "--keys" && i + 1 < argc) keys = std::atoi(argv[++i]);
    else if (arg == "--pty") pty = true;
    else if (arg == "--door" && i + 1 < argc) doorPath = argv[++i];
    else {
      std::fprintf(stderr, "usage: line_bench [--idle-seconds N] [--keys N] [--pty] [--door PATH [-- ARGUMENTS...]]\n");
      return 2;
    }
  }

  Door door = Start(doorPath, arguments, pty);
  // On a pseudo-terminal the line discipline echoes by itself until the door has made the
  // terminal raw: wait for that first.
  for (int i = 0; pty && i < 500; ++i) {
    termios settings{};
    if (::tcgetattr(door.toDoor, &settings) == 0 && !(settings.c_lflag & ICANON)) break;
    ::usleep(10'000);
  }
  if (!arguments.empty()) return MeasureQuietDoor(door, idleSeconds);
  // Let it settle into its first wait: one key there and back.
  if (::write(door.toDoor, "a", 1) != 1 || !ReadByte(door.fromDoor, 5000)) {
    std::fprintf(stderr, "the door did not answer\n");
    return 1;
  }

  const double cpuBefore = CpuMs(door.pid);
  ::sleep(static_cast<unsigned>(idleSeconds));
  const double idleCpu = CpuMs(door.pid) - cpuBefore;

  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    const char key = static_cast<char>('a' + i % 16);
    const double sent = NowMs();
    if (::write(door.toDoor, &key, 1) != 1 || !ReadByte(door.fromDoor, 5000)) {
      std::fprintf(stderr, "no echo for key %d\n", i);
      return 1;
    }
    latencies.push_back(NowMs() - sent);
  }
  std::sort(latencies.begin(), latencies.end());
  [[maybe_unused]] const ssize_t n = ::write(door.toDoor, "q", 1);
  int status = 0;
  ::waitpid(door.pid, &status, 0);

  const auto at = [&](double fraction) {
    return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(latencies.size())))];
  };
  std::printf("door: %s on %s\n", doorPath.c_str(), pty ? "a pseudo-terminal" : "pipes");
  std::printf("processor time while waiting %d s for a key: %.3f ms (goal: under 10 ms)\n", idleSeconds, idleCpu);
  std::printf("key to echo over %d keys: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (goal: under 1 ms)\n",
              keys, at(0.5), at(0.99), latencies.back());
  std::printf("door's exit status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
