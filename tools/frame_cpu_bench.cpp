// Processor time of the door for each kind of frame of the benchmarks' fixed session
// (scripted_session.h): the time from a key's arrival to the next wait, the frame included,
// min / median / p99 over several plays, for a terminal with the ANSI.SYS subset and one with
// REP, ECH and scrolling regions; then the time from a key to its echo of the real game beside
// the kit's echo door, as keylat measures it on pseudo-terminals.
//
//   frame_cpu_bench [PLAYS] [KEYLAT_RUN_SH]   (default: 7 plays; keylat where the build found it)
//
// The machine may be shared and noisy: compare figures of one run.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scripted_session.h"

#ifndef CUBE_KEYLAT
#define CUBE_KEYLAT ""
#endif

namespace {

namespace fs = std::filesystem;

std::int64_t ProcessorNs() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The processor time of each piece of one play, in a process of its own; empty when it failed.
std::vector<double> PlayOnce(const fs::path& dir, const doorkit::TerminalAbilities& abilities) {
  const auto text = bench::InChildProcess([&] {
    std::string out;
    std::int64_t last = ProcessorNs();
    const auto played = bench::PlaySession(dir, abilities, false, [&] {
      const std::int64_t now = ProcessorNs();
      out += std::to_string(now - last) + "\n";
      last = ProcessorNs();  // the cut's own bookkeeping is not the door's
    });
    return played ? out : std::string();
  });
  std::vector<double> pieces;
  if (!text) return pieces;
  for (std::size_t at = 0; at < text->size();) {
    const std::size_t end = text->find('\n', at);
    pieces.push_back(std::atof(text->c_str() + at) / 1e6);  // ms
    at = end == std::string::npos ? text->size() : end + 1;
  }
  return pieces;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

bool Report(const char* terminal, const doorkit::TerminalAbilities& abilities, int plays, const fs::path& work) {
  const std::vector<bench::Step> script = bench::Script();
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> kinds;
  std::vector<double> sessions;
  for (int play = 0; play < plays; ++play) {
    const std::vector<double> pieces = PlayOnce(work / (std::string(terminal) + std::to_string(play)), abilities);
    if (pieces.size() != script.size()) {
      std::fprintf(stderr, "play %d for %s failed\n", play, terminal);
      return false;
    }
    double session = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string name = i == 0 ? "BBS screen -> title" : script[i - 1].change;
      if (!kinds.count(name)) order.push_back(name);
      kinds[name].push_back(pieces[i]);
      session += pieces[i];
    }
    sessions.push_back(session);
  }
  std::printf("\nProcessor time per frame kind, ms (%s; %d plays)\n", terminal, plays);
  std::printf("%-36s %6s %9s %9s %9s\n", "change", "frames", "min", "median", "p99");
  for (const std::string& name : order) {
    const auto& times = kinds[name];
    std::printf("%-36s %6zu %9.4f %9.4f %9.4f\n", name.c_str(), times.size(), Quantile(times, 0), Quantile(times, 0.5),
                Quantile(times, 0.99));
  }
  std::printf("%-36s %6d %9.3f %9.3f %9.3f   (goal under 40 ms)\n", "whole session", plays, Quantile(sessions, 0),
              Quantile(sessions, 0.5), Quantile(sessions, 0.99));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string keylat = argc > 2 ? argv[2] : CUBE_KEYLAT;
  const fs::path work = fs::temp_directory_path() / ("frame-cpu-bench-" + std::to_string(::getpid()));
  const fs::path previous = fs::current_path();
  bool ok = Report("ANSI.SYS subset", {}, plays, work) && Report("REP, ECH and scrolling regions", {true, true, true}, plays, work);
  fs::current_path(previous);
  fs::remove_all(work);
  if (!ok) return 1;
  std::printf("(goals: a typed digit at most 0.2 ms; the title within 3 ms)\n");

  const fs::path binaries = fs::absolute(fs::path(argv[0])).parent_path();
  if (keylat.empty() || !fs::exists(keylat)) {
    std::printf("\nkeylat's run.sh is not at hand (give it as the second argument): no key-to-echo figures\n");
    return 0;
  }
  std::printf("\nKey to echo on pseudo-terminals, the game at its bet prompt beside the kit's echo door (keylat):\n");
  std::fflush(stdout);
  const std::string command = "'" + keylat + "' '" + (binaries / "cubeclmb").string() + "' '" +
                              (binaries / "key_echo_door").string() + "' 400 2>&1 | grep -v 'CPU while waiting'";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
