// Bytes on the line for a whole game session as the caller receives them: the real program plays
// a fixed session (fixed clock, scripted keys), the caller's stream is cut at every wait for a
// key, and each piece is measured with the shared yardstick `wirecost --stream` beside ncurses,
// the naive full redraw and the lower bound. wirecost also checks that each piece really makes
// the screen the program drew.
//
//   stream_bytes_bench [WIRECOST]      (default: the wirecost that the build made)
//
// With STREAM_BENCH_DUMP=DIR each piece's screens, bytes and start are kept in DIR/<piece>.
//
// Beside the ANSI.SYS subset, the same session is played (each in a process of its own) for a
// caller whose terminal repeats and erases characters (REP, ECH), one that also scrolls regions,
// and for UTF-8 callers with each, and with the DEC line-drawing set (LD) as well: their bytes per
// piece are columns of their own.
//
// The session is the benchmarks' fixed one (scripted_session.h).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "scripted_session.h"

#ifndef CUBE_WIRECOST
#define CUBE_WIRECOST "wirecost"
#endif

namespace {

namespace fs = std::filesystem;
using bench::Cut;
using doorkit::Screen;

void WriteScreen(const fs::path& path, const Screen& screen) {
  std::string bytes;
  for (const doorkit::Cell& cell : screen.cells) {
    const bool control = cell.character < 0x20 || cell.character == 0x7F;
    bytes.push_back(static_cast<char>(control ? ' ' : cell.character));
    bytes.push_back(static_cast<char>(cell.attribute));
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Measure {
  long stream = 0, ncurses = 0, naive = 0, lower = 0;
  bool ok = false;
};

long Field(const std::string& line, const std::string& name) {
  const auto at = line.find(name + "=");
  return at == std::string::npos ? -1 : std::atol(line.c_str() + at + name.size() + 1);
}

Measure RunWirecost(const std::string& wirecost, const fs::path& dir, const Cut& from) {
  char cursor[32], attribute[16];
  std::snprintf(cursor, sizeof cursor, "%d,%d", from.cursorRow, from.cursorColumn);
  std::snprintf(attribute, sizeof attribute, "0x%02x", from.attribute);
  const std::string command = "'" + wirecost + "' --cursor " + cursor + " --attr " + attribute + " --stream '" +
                              (dir / "from.bin").string() + "' '" + (dir / "piece.bytes").string() + "' '" +
                              (dir / "to.bin").string() + "' 2>'" + (dir / "wirecost.err").string() + "'";
  Measure m;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return m;
  char text[512] = {};
  const bool read = std::fgets(text, sizeof text, out) != nullptr;
  const int status = ::pclose(out);
  if (!read) return m;
  const std::string line(text);
  m.stream = Field(line, "stream");
  m.ncurses = Field(line, "ncurses");
  m.naive = Field(line, "naive");
  m.lower = Field(line, "lower");
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && line.find("ok=yes") != std::string::npos;
  return m;
}

double Ratio(long a, long b) { return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0; }

// A caller's terminal beyond the subset, and the bytes of each piece of its session.
struct Variant {
  const char* name;
  doorkit::TerminalAbilities abilities;
  bool utf8;
  std::vector<long> pieces;
};

// Plays the session for `variant` in a child process (the kit's state is the process's) and
// takes the size of each piece from it; false when that failed.
bool MeasureVariant(const fs::path& dir, Variant& variant) {
  const auto sizes = bench::InChildProcess([&] {
    std::string text;
    if (const auto played = bench::PlaySession(dir, variant.abilities, variant.utf8)) {
      std::size_t from = 0;
      for (const Cut& cut : played->cuts) {
        text += std::to_string(cut.streamAt - from) + "\n";
        from = cut.streamAt;
      }
    }
    return text;
  });
  if (!sizes) return false;
  for (std::size_t at = 0; at < sizes->size();) {
    const std::size_t end = sizes->find('\n', at);
    variant.pieces.push_back(std::atol(sizes->c_str() + at));
    at = end == std::string::npos ? sizes->size() : end + 1;
  }
  return !variant.pieces.empty();
}

double Percent(long a, long b) { return b > 0 ? 100.0 * static_cast<double>(a - b) / static_cast<double>(b) : 0.0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string wirecost = argc > 1 ? argv[1] : CUBE_WIRECOST;
  const fs::path work = fs::temp_directory_path() / ("stream-bench-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const fs::path previous = fs::current_path();

  std::vector<Variant> variants = {{"REP,ECH", {true, true, false}, false, {}},
                                   {"+region", {true, true, true}, false, {}},
                                   {"UTF-8", {}, true, {}},
                                   {"U8+REP", {true, true, false}, true, {}},
                                   {"U8+reg", {true, true, true}, true, {}},
                                   {"U8+REP+LD", {true, true, false, true}, true, {}},
                                   {"U8+reg+LD", {true, true, true, true}, true, {}}};
  for (std::size_t v = 0; v < variants.size(); ++v)
    if (!MeasureVariant(work / ("variant-" + std::to_string(v)), variants[v])) {
      std::fprintf(stderr, "the session for %s could not be played\n", variants[v].name);
      return 1;
    }
  const auto played = bench::PlaySession(work / "subset", {}, false);
  if (!played) return 1;
  fs::current_path(work);
  const bench::ScriptedLine& line = *played->line;
  const std::vector<Cut>& cuts = played->cuts;
  const std::vector<bench::Step> script = bench::Script();
  for (const Variant& variant : variants)
    if (variant.pieces.size() != cuts.size()) {
      std::fprintf(stderr, "the session for %s took %zu waits, the subset's %zu\n", variant.name, variant.pieces.size(),
                   cuts.size());
      return 1;
    }

  std::printf("The caller's stream of a fixed session, cut at every wait, measured by wirecost --stream\n");
  std::printf("(door: the ANSI.SYS subset; then the bytes of the same pieces for terminals with REP and ECH, with\n"
              " scrolling regions as well, and for UTF-8 callers with each)\n\n");
  std::printf("%-36s %7s %7s %7s %7s %8s %8s %3s", "change", "door", "ncurses", "naive", "lower", "/ncurses", "/lower",
              "ok");
  for (const Variant& variant : variants) std::printf(" %9s", variant.name);
  std::printf("\n");
  // Each change once, with the range of its occurrences, then the whole session.
  struct Row {
    long minDoor = -1, maxDoor = 0, minCurses = -1, maxCurses = 0, minLower = -1, maxLower = 0, count = 0;
    long door = 0, curses = 0, naive = 0, lower = 0;
    bool ok = true;
    std::vector<long> minVariant, maxVariant;
  };
  std::vector<long> variantTotals(variants.size(), 0);
  std::vector<std::string> order;
  std::map<std::string, Row> rows;
  Measure total;
  bool allOk = true;
  const auto keep = [](long& low, long& high, long value) {
    if (low < 0 || value < low) low = value;
    if (value > high) high = value;
  };
  const Cut blank{0, Screen{}, 1, 1, 0x07};
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const Cut& from = i == 0 ? blank : cuts[i - 1];
    const Cut& to = cuts[i];
    const std::string name = i == 0 ? "BBS screen -> title" : script[i - 1].change;
    WriteScreen(work / "from.bin", from.screen);
    WriteScreen(work / "to.bin", to.screen);
    std::ofstream(work / "piece.bytes", std::ios::binary)
        << line.stream.substr(from.streamAt, to.streamAt - from.streamAt);
    if (const char* dump = std::getenv("STREAM_BENCH_DUMP")) {
      const fs::path into = fs::path(dump) / std::to_string(i);
      fs::create_directories(into);
      fs::copy_file(work / "from.bin", into / "from.bin", fs::copy_options::overwrite_existing);
      fs::copy_file(work / "to.bin", into / "to.bin", fs::copy_options::overwrite_existing);
      fs::copy_file(work / "piece.bytes", into / "piece.bytes", fs::copy_options::overwrite_existing);
      std::ofstream(into / "start") << from.cursorRow << "," << from.cursorColumn << " " << int{from.attribute} << "\n";
    }
    const Measure m = RunWirecost(wirecost, work, from);
    if (m.stream < 0 || m.ncurses < 0) {
      std::fprintf(stderr, "wirecost gave no figures (is %s built?)\n", wirecost.c_str());
      return 1;
    }
    if (!rows.count(name)) order.push_back(name);
    Row& row = rows[name];
    keep(row.minDoor, row.maxDoor, m.stream);
    keep(row.minCurses, row.maxCurses, m.ncurses);
    keep(row.minLower, row.maxLower, m.lower);
    row.count++;
    row.door += m.stream, row.curses += m.ncurses, row.naive += m.naive, row.lower += m.lower;
    row.ok = row.ok && m.ok;
    row.minVariant.resize(variants.size(), -1);
    row.maxVariant.resize(variants.size(), 0);
    for (std::size_t v = 0; v < variants.size(); ++v) {
      keep(row.minVariant[v], row.maxVariant[v], variants[v].pieces[i]);
      variantTotals[v] += variants[v].pieces[i];
    }
    total.stream += m.stream, total.ncurses += m.ncurses, total.naive += m.naive, total.lower += m.lower;
    allOk = allOk && m.ok;
    if (!m.ok) {
      std::ifstream complaints(work / "wirecost.err");
      std::string text((std::istreambuf_iterator<char>(complaints)), std::istreambuf_iterator<char>());
      std::fprintf(stderr, "piece %zu (%s) is not ok: %s\n", i, name.c_str(), text.substr(0, text.find('\n')).c_str());
    }
  }
  const auto range = [](long low, long high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
  };
  for (const std::string& name : order) {
    const Row& r = rows[name];
    char label[64];
    std::snprintf(label, sizeof label, "%s%s", name.c_str(), r.count > 1 ? (" x" + std::to_string(r.count)).c_str() : "");
    std::printf("%-36s %7s %7s %7ld %7s %8.2f %8.2f %3s", label, range(r.minDoor, r.maxDoor).c_str(),
                range(r.minCurses, r.maxCurses).c_str(), r.naive / r.count, range(r.minLower, r.maxLower).c_str(),
                Ratio(r.door, r.curses), Ratio(r.door, r.lower), r.ok ? "yes" : "NO");
    for (std::size_t v = 0; v < variants.size(); ++v) std::printf(" %9s", range(r.minVariant[v], r.maxVariant[v]).c_str());
    std::printf("\n");
  }
  std::printf("%-36s %7ld %7ld %7ld %7ld %8.2f %8.2f %3s", "whole session", total.stream, total.ncurses, total.naive,
              total.lower, Ratio(total.stream, total.ncurses), Ratio(total.stream, total.lower), allOk ? "yes" : "NO");
  for (const long variantTotal : variantTotals) std::printf(" %9ld", variantTotal);
  std::printf("\n\n(naive: the mean of the occurrences; door / lower bound of the whole session: %.2f, goal under 2)\n",
              Ratio(total.stream, total.lower));
  std::printf("With REP and ECH: %+.1f %% against the subset (goal -10 %% or better); with scrolling regions as well: "
              "%+.1f %%\n",
              Percent(variantTotals[0], total.stream), Percent(variantTotals[1], total.stream));
  std::printf("UTF-8: %+.1f %% against CP437 in the subset, %+.1f %% with REP and ECH (goal within 5 %%), %+.1f %% "
              "with regions as well\n",
              Percent(variantTotals[2], total.stream), Percent(variantTotals[3], variantTotals[0]),
              Percent(variantTotals[4], variantTotals[1]));
  std::printf("UTF-8 with DEC line drawing: %+.1f %% against CP437 with REP and ECH (goal within 5 %%), %+.1f %% with "
              "regions as well\n",
              Percent(variantTotals[5], variantTotals[0]), Percent(variantTotals[6], variantTotals[1]));
  fs::current_path(previous);
  fs::remove_all(work);
  return allOk ? 0 : 2;
}
