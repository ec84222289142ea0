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
// The session: title, board, both help pages, a bet refused as too much, twelve bets, the
// quarter and half boxes, the won box, the next game, a broke game and the score board.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "game/dice.h"
#include "game/door_session.h"
#include "game/game_state.h"
#include "game/play_game.h"
#include "standings/standings.h"

#ifndef CUBE_WIRECOST
#define CUBE_WIRECOST "wirecost"
#endif

namespace {

namespace fs = std::filesystem;
using doorkit::Screen;

struct Ended {};

// One scripted key and the name of the change it makes on the caller's screen.
struct Step {
  char key;
  std::string change;
};

// What the caller's screen was at one wait, and where the stream stood.
struct Cut {
  std::size_t streamAt;
  Screen screen;         // the program's screen (what the caller must see)
  int cursorRow, cursorColumn;
  unsigned char attribute;  // the caller's current attribute as the bytes sent leave it
};

class Session;
Session* session = nullptr;

// Bytes to and from the caller: the keys arrive one by one, each when the program waits.
class ScriptedLine final : public doorkit::Line {
 public:
  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    carrierLost = false;
    if (!key_ || into.empty()) return 0;
    into[0] = static_cast<unsigned char>(*key_);
    key_.reset();
    return 1;
  }
  bool Write(std::string_view bytes) override {
    stream.append(bytes);
    return true;
  }
  void HangUp() override {}
  doorkit::WaitHandle InputHandle() const override { return doorkit::kNoWaitHandle; }

  std::string stream;
  std::optional<char> key_;
};

// A clock that stays within one second of a fixed date; every wait is a cut.
class ScriptedClock final : public doorkit::Clock {
 public:
  std::int64_t Now() override { return 1798761600 + ms_ / 1000; }
  std::tm ToLocal(std::int64_t t) override {
    const auto time = static_cast<time_t>(t);
    std::tm out{};
    ::gmtime_r(&time, &out);
    return out;
  }
  std::int64_t MonotonicMs() override { return ms_; }
  void Sleep(std::int32_t ms) override { ms_ += ms > 0 ? ms : 0; }
  void WaitReadable(std::span<const doorkit::WaitHandle>, std::int32_t) override;

 private:
  std::int64_t ms_ = 0;
};

class Session {
 public:
  Session(ScriptedLine& line, std::vector<Step> script) : line_(line), script_(std::move(script)) {}

  // The program waits: the screen is complete; the next key goes in.
  void Wait() {
    if (line_.key_) return;  // the key has not been read yet
    const Screen& caller = doorkit::Kit().output.caller;
    cuts_.push_back(Cut{line_.stream.size(), doorkit::Kit().output.local, caller.cursorRow, caller.cursorColumn,
                        caller.attribute});
    if (next_ >= script_.size()) throw Ended{};
    line_.key_ = script_[next_++].key;
  }
  const std::vector<Cut>& cuts() const { return cuts_; }
  const std::vector<Step>& script() const { return script_; }

 private:
  ScriptedLine& line_;
  std::vector<Step> script_;
  std::size_t next_ = 0;
  std::vector<Cut> cuts_;
};

void ScriptedClock::WaitReadable(std::span<const doorkit::WaitHandle>, std::int32_t) {
  ms_ += 1;
  session->Wait();
}

// Every die is seeded alike, so the dice run 2, 6, 2, 6, ...: H and L in turn guess right.
std::vector<Step> Script() {
  std::vector<Step> s;
  const auto digits = [&s](const std::string& number) {
    for (char d : number) s.push_back({d, "one digit typed at the bet"});
  };
  const auto betAndGuess = [&](const std::string& number, char guess, const std::string& after) {
    digits(number);
    s.push_back({'\r', "bet entered: guess prompt"});
    s.push_back({guess, after});
  };
  s.push_back({'x', "title -> board"});
  s.push_back({'H', "board -> help page 1"});
  s.push_back({'x', "help page 1 -> help page 2"});
  s.push_back({'x', "help page 2 -> board restored"});
  digits("500");
  s.push_back({'\r', "board -> too-much box"});
  s.push_back({' ', "pop-up box -> board restored"});
  char guess = 'H';
  const auto flip = [&guess] {
    const char g = guess;
    guess = guess == 'H' ? 'L' : 'H';
    return g;
  };
  for (int bet = 0; bet < 12; ++bet) betAndGuess("10", flip(), "one die drawn");
  digits("10");
  s.push_back({'\r', "board -> quarter box"});
  s.push_back({' ', "pop-up box -> board restored"});
  s.push_back({'A', "all money bet: guess prompt"});
  s.push_back({flip(), "one die drawn"});
  digits("10");
  s.push_back({'\r', "board -> half box"});
  s.push_back({' ', "pop-up box -> board restored"});
  s.push_back({'A', "all money bet: guess prompt"});
  s.push_back({flip(), "last die drawn, won box"});
  s.push_back({' ', "won box -> next-game box"});
  s.push_back({' ', "next-game box -> dice cleared"});
  s.push_back({'A', "all money bet: guess prompt"});
  s.push_back({'L', "die drawn, broke box"});
  s.push_back({' ', "broke box -> next-game box"});
  s.push_back({'Q', "next-game box -> score board"});
  s.push_back({' ', "score board -> winners history"});
  s.push_back({' ', "(the door ends)"});
  return s;
}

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

}  // namespace

int main(int argc, char** argv) {
  const std::string wirecost = argc > 1 ? argv[1] : CUBE_WIRECOST;
  const fs::path work = fs::temp_directory_path() / ("stream-bench-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const fs::path previous = fs::current_path();
  fs::current_path(work);

  auto ownedLine = std::make_unique<ScriptedLine>();
  ScriptedLine& line = *ownedLine;
  Session scripted(line, Script());
  session = &scripted;
  doorkit::InstallClock(std::make_unique<ScriptedClock>());
  doorkit::InstallLine(std::move(ownedLine));
  doorkit::SetExitHandler([](int) { throw Ended{}; });
  game::SetDiceSeedSource([] { return uint16_t{60544}; });
  game::PrepareDoorControl();
  game::SetSessionSwitches();
  doorControl.callerName = "Benchmark Caller";
  doorControl.userAnsi = true;
  try {
    standings::CheckMonthlyReset();
    standings::FindOrCreatePlayer();
    game::ShowTitle();
    game::ShowBoard();
    game::PlayGames();
  } catch (const Ended&) {
  }
  const std::vector<Cut>& cuts = scripted.cuts();
  if (cuts.size() != scripted.script().size()) {
    std::fprintf(stderr, "the session took %zu waits; the script has %zu keys\n", cuts.size(),
                 scripted.script().size());
    return 1;
  }

  std::printf("The caller's stream of a fixed session, cut at every wait, measured by wirecost --stream\n\n");
  std::printf("%-36s %7s %7s %7s %7s %8s %8s %s\n", "change", "door", "ncurses", "naive", "lower", "/ncurses",
              "/lower", "ok");
  // Each change once, with the range of its occurrences, then the whole session.
  struct Row {
    long minDoor = -1, maxDoor = 0, minCurses = -1, maxCurses = 0, minLower = -1, maxLower = 0, count = 0;
    long door = 0, curses = 0, naive = 0, lower = 0;
    bool ok = true;
  };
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
    const std::string name = i == 0 ? "BBS screen -> title" : scripted.script()[i - 1].change;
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
    std::printf("%-36s %7s %7s %7ld %7s %8.2f %8.2f %s\n", label, range(r.minDoor, r.maxDoor).c_str(),
                range(r.minCurses, r.maxCurses).c_str(), r.naive / r.count, range(r.minLower, r.maxLower).c_str(),
                Ratio(r.door, r.curses), Ratio(r.door, r.lower), r.ok ? "yes" : "NO");
  }
  std::printf("%-36s %7ld %7ld %7ld %7ld %8.2f %8.2f %s\n", "whole session", total.stream, total.ncurses, total.naive,
              total.lower, Ratio(total.stream, total.ncurses), Ratio(total.stream, total.lower), allOk ? "yes" : "NO");
  std::printf("\n(naive: the mean of the occurrences; door / lower bound of the whole session: %.2f, goal under 2)\n",
              Ratio(total.stream, total.lower));
  fs::current_path(previous);
  fs::remove_all(work);
  return allOk ? 0 : 2;
}
