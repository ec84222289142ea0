#pragma once
// The game's fixed session for the benchmarks: the real program plays it on a scripted line
// (one key at each wait) with a clock fixed near one date, and every wait is a cut, where the
// caller's screen must be complete.
//
// The session: title, board, both help pages, a bet refused as too much, twelve bets, the
// quarter and half boxes, the won box, the next game, a broke game and the score board.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/render/terminal_abilities.h"
#include "doorkit/screen/screen.h"

namespace bench {

// One scripted key and the name of the change it makes on the caller's screen.
struct Step {
  char key;
  std::string change;
};
std::vector<Step> Script();

// What the caller's screen was at one wait, and where the stream stood.
struct Cut {
  std::size_t streamAt;
  doorkit::Screen screen;  // the program's screen (what the caller must see)
  int cursorRow, cursorColumn;
  unsigned char attribute;  // the caller's current attribute as the bytes sent leave it
};

// Bytes to and from the caller: the keys arrive one by one, each when the program waits.
class ScriptedLine final : public doorkit::Line {
 public:
  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override;
  bool Write(std::string_view bytes) override;
  void HangUp() override {}
  doorkit::WaitHandle InputHandle() const override { return doorkit::kNoWaitHandle; }

  std::string stream;
  std::optional<char> key;
};

// A played session: the line's bytes and the cuts.
struct PlayedSession {
  ScriptedLine* line = nullptr;  // owned by the kit
  std::vector<Cut> cuts;
};

// Plays the session in `dir` for a caller whose terminal has `abilities` (and takes UTF-8);
// `atWait` runs at every cut. Nothing when the session did not take one wait per key (said on
// standard error). The kit's state is the process's: one session per process.
std::optional<PlayedSession> PlaySession(const std::filesystem::path& dir, const doorkit::TerminalAbilities& abilities,
                                         bool utf8, const std::function<void()>& atWait = {});

// Runs `work` in a child process and returns what it printed; nothing when it failed.
std::optional<std::string> InChildProcess(const std::function<std::string()>& work);

}  // namespace bench
