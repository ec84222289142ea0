// Bytes sent to the caller by the sysop-side hooks over the game's board: the split-screen
// chat (its frame, one keystroke, a change of half, a word moved down, a half scrolled, the
// board put back), the time-warning box drawn and taken away, and the screens around the
// sysop's shell. Prints a figure per step and the bytes of the small ones.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "game/door_session.h"
#include "hooks/hooks.h"
#include "standings/standings.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/fake_line.h"

namespace {

testing_support::FakeClock* fakeClock = nullptr;
testing_support::FakeLine* line = nullptr;
testing_support::FakeConsole* console = nullptr;

// The bytes as C escapes, for the short ones.
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1b) out += "ESC";
    else if (b == '\r') out += "\\r";
    else if (b == '\n') out += "\\n";
    else if (b == '\b') out += "\\b";
    else if (b == '\a') out += "\\a";
    else if (b < 32 || b >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

void Report(const char* what, const std::string& bytes) {
  std::printf("%-44s %6zu bytes", what, bytes.size());
  if (bytes.size() <= 24) std::printf("   %s", Escaped(bytes).c_str());
  std::printf("\n");
}

// Serves key waits until the program reads a "k"; what was sent by each moment the door waited.
std::map<std::int64_t, std::size_t> ServeUntilK() {
  std::map<std::int64_t, std::size_t> sentBy;
  fakeClock->set_onWait([&] { sentBy[fakeClock->MonotonicMs()] = line->sent().size(); });
  while (DoorGetKey(true) != 'k') {
  }
  fakeClock->set_onWait({});
  return sentBy;
}

// The bytes sent while `run` runs, split at the first moment the door sleeps (when `split`).
std::pair<std::string, std::string> SentDuring(const std::function<void()>& run) {
  const std::size_t start = line->sent().size();
  std::size_t middle = std::string::npos;
  fakeClock->set_onSleep([&](std::int32_t) {
    if (middle == std::string::npos) middle = line->sent().size();
  });
  run();
  fakeClock->set_onSleep({});
  const std::string& sent = line->sent();
  if (middle == std::string::npos) middle = sent.size();
  return {sent.substr(start, middle - start), sent.substr(middle)};
}

}  // namespace

// With --abilities the caller's terminal repeats characters, erases characters and scrolls
// regions; with --utf8 it takes UTF-8.
int main(int argc, char** argv) {
  const std::vector<std::string> options(argv + 1, argv + argc);
  const auto given = [&options](const char* option) { return std::find(options.begin(), options.end(), option) != options.end(); };
  auto ownedClock = std::make_unique<testing_support::FakeClock>();
  fakeClock = ownedClock.get();
  auto ownedLine = std::make_unique<testing_support::FakeLine>(*fakeClock);
  line = ownedLine.get();
  auto ownedConsole = std::make_unique<testing_support::FakeConsole>(*fakeClock);
  console = ownedConsole.get();
  doorkit::InstallClock(std::move(ownedClock));
  doorkit::InstallLine(std::move(ownedLine));
  doorkit::InstallConsole(std::move(ownedConsole));
  line->set_dropWhenDrained(false);
  doorControl.userAnsi = true;
  doorControl.userUtf8 = given("--utf8");
  if (given("--abilities")) doorkit::Kit().session.callerAbilities = {true, true, true};
  doorControl.callerName = "Benchmark Caller";
  doorControl.sysopFullName = "Sysop";
  game::PrepareDoorControl();
  game::SetSessionSwitches();
  standings::currentPlayer.playerName = "Benchmark Caller";
  standings::currentPlayer.gamesLeft = 5;

  game::ShowBoard();
  DoorSetColour(8, 7);
  DoorSetCursor(22, 35);
  const std::size_t board = line->sent().size();
  std::printf("%-44s %6zu bytes\n", "the board, drawn whole (for comparison)", board);

  // The chat: a moment for each step, 100 ms apart; a key typed at a moment is served there.
  console->Type("\x1b" "c", 100);                                   // 100: the frame
  line->Type("a", 200);                                             // 200: the caller's first key
  line->Type("b", 100);                                             // 300: one keystroke
  console->Type("y", 300);                                          // 400: a change of half
  console->Type(std::string(69, 'w') + " abcdefg", 100);           // 500: a line filled to column 78
  console->Type("h", 100);                                          // 600: the word moves down
  for (int n = 0; n < 9; ++n) console->Type("\r" + std::to_string(n), 100);  // 700..1500: rows 15 to 23
  console->Type("\r", 100);                                         // 1600: the half scrolls
  console->Type("\x1b", 100);                                       // 1700: the board put back
  line->Type("k", 3000);
  std::map<std::int64_t, std::size_t> sentBy = ServeUntilK();
  const std::string sent = line->sent();
  const auto step = [&](std::int64_t at) {
    auto before = sentBy.lower_bound(at);
    --before;  // the last wait before the moment
    auto after = sentBy.upper_bound(at + 99);
    --after;  // the last wait of the moment
    return sent.substr(before->second, after->second - before->second);
  };
  Report("chat: the frame drawn", step(100));
  Report("chat: one keystroke", step(300));
  Report("chat: a key from the other half", step(400));
  Report("chat: a line filled", step(500));
  Report("chat: a word moved down", step(600));
  Report("chat: a half scrolled by two lines", step(1600));
  // The chat ends with the sysop's Escape, which the kit reads once its escape gap has passed.
  std::string end;
  for (auto at = sentBy.lower_bound(1700); at != sentBy.end() && at->first < 3000; ++at) {
    auto previous = std::prev(at);
    if (at->second != previous->second) end += sent.substr(previous->second, at->second - previous->second);
  }
  Report("chat: ended, the board put back", end);

  // The minutes-left box at the bet prompt.
  const std::string warning = "\n\rWARNING: You only have 3 minute(s) remaining for this session.\n\r\n\r";
  const auto [drawn, takenAway] = SentDuring([&] { hooks::TimeMessageBox(warning.c_str()); });
  Report("time box: the bell and the box drawn", drawn);
  Report("time box: taken away", takenAway);

  // The shell, run on the sysop console for a second.
  std::size_t shellStart = line->sent().size(), shellRunning = std::string::npos;
  console->RunShellsFor(1000, [&] {
    if (shellRunning == std::string::npos) shellRunning = line->sent().size();
  });
  console->Type("\x1b" "j", 100);
  line->Type("k", 3000);
  ServeUntilK();
  Report("shell: the screen cleared, the wait message", line->sent().substr(shellStart, shellRunning - shellStart));
  Report("shell: the thank-you and the board put back", line->sent().substr(shellRunning));
  return 0;
}
