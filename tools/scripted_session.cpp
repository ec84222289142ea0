/*
 * Plays the whole game without a terminal or real waiting and records the screen wherever the
 * program waits for input. A wait in the kit reaches ScriptedClock, which calls the current
 * Session; that stores a cut and puts the next scripted key on the ScriptedLine for the kit to
 * read. Output gathers in the line's stream, and each cut holds an offset into it. An Ended
 * exception stops the play, and the result counts only if there was exactly one cut per key.
 */
#include "scripted_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "doorkit/kit_internal.h"
#include "game/dice.h"
#include "game/door_session.h"
#include "game/game_state.h"
#include "game/play_game.h"
#include "standings/standings.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Thrown to unwind out of the game from any depth, by the exit handler or by a wait after the last
// scripted key; PlaySession catches it.
struct Ended {};

class Session {
 public:
  Session(ScriptedLine& line, std::vector<Step> script, std::function<void()> atWait)
      : line_(line), script_(std::move(script)), atWait_(std::move(atWait)) {
    // Room for every cut at once: a cut holds a whole screen, and growing the list mid-session
    // would charge the copy to the door's processor time for that key.
    cuts_.reserve(script_.size() + 1);
  }

  // The program waits: the screen is complete; the next key goes in.
  void Wait() {
    // The kit may wait again before Read takes the key; a second cut here would break the count of
    // one cut per key.
    if (line_.key) return;  // the key has not been read yet
    if (atWait_) atWait_();
    const doorkit::Screen& caller = doorkit::Kit().output.caller;
    cuts_.push_back(Cut{line_.stream.size(), doorkit::Kit().output.local, caller.cursorRow, caller.cursorColumn,
                        caller.attribute});
    // The cut is stored before this test, so one wait too many leaves one cut more than there are
    // steps, and PlaySession rejects the run.
    if (next_ >= script_.size()) throw Ended{};
    line_.key = script_[next_++].key;
  }
  std::vector<Cut>& cuts() { return cuts_; }
  std::size_t steps() const { return script_.size(); }

 private:
  ScriptedLine& line_;
  std::vector<Step> script_;
  std::function<void()> atWait_;
  std::size_t next_ = 0;
  std::vector<Cut> cuts_;
};

Session* session = nullptr;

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
  // Does not block: time moves on by 1 ms, whatever timeout was asked for, and a key is ready on
  // return. When the script has run out, Ended leaves through here instead.
  void WaitReadable(std::span<const doorkit::WaitHandle>, std::int32_t) override {
    ms_ += 1;
    session->Wait();
  }

 private:
  std::int64_t ms_ = 0;
};

}  // namespace

std::size_t ScriptedLine::Read(std::span<unsigned char> into, bool& carrierLost) {
  carrierLost = false;
  if (!key || into.empty()) return 0;
  into[0] = static_cast<unsigned char>(*key);
  key.reset();
  return 1;
}

bool ScriptedLine::Write(std::string_view bytes) {
  stream.append(bytes);
  return true;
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
  // Returns the current guess and switches to the other one for the next call. Twelve bets are an
  // even number, so the quarter-box round guesses H again and the half-box round L.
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



std::optional<PlayedSession> PlaySession(const fs::path& dir, const doorkit::TerminalAbilities& abilities, bool utf8,
                                         const std::function<void()>& atWait) {
  fs::create_directories(dir);
  fs::current_path(dir);
  auto ownedLine = std::make_unique<ScriptedLine>();
  PlayedSession played;
  // The raw pointer is taken before ownership moves to the kit, so the stream can still be reached
  // afterwards.
  played.line = ownedLine.get();
  Session scripted(*played.line, Script(), atWait);
  session = &scripted;
  doorkit::InstallClock(std::make_unique<ScriptedClock>());
  doorkit::InstallLine(std::move(ownedLine));
  doorkit::SetExitHandler([](int) { throw Ended{}; });
  game::SetDiceSeedSource([] { return uint16_t{60544}; });
  game::PrepareDoorControl();
  game::SetSessionSwitches();
  doorControl.callerName = "Benchmark Caller";
  doorControl.userAnsi = true;
  doorControl.userUtf8 = utf8;
  doorkit::Kit().session.callerAbilities = abilities;
  try {
    standings::CheckMonthlyReset();
    standings::FindOrCreatePlayer();
    game::ShowTitle();
    game::ShowBoard();
    game::PlayGames();
  } catch (const Ended&) {
  }
  session = nullptr;
  // Fewer cuts mean the door ended early; more mean it still wanted a key after the script. In
  // both cases cuts and steps no longer pair up.
  if (scripted.cuts().size() != scripted.steps()) {
    std::fprintf(stderr, "the session took %zu waits; the script has %zu keys\n", scripted.cuts().size(),
                 scripted.steps());
    return std::nullopt;
  }
  played.cuts = std::move(scripted.cuts());
  return played;
}

std::optional<std::string> InChildProcess(const std::function<std::string()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipe[0]);
    // What goes back is the string that work returns, not its standard output. An empty string
    // counts as failure, through exit status 1.
    const std::string text = work();
    const bool written = ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written && !text.empty() ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string text;
  char buffer[4096];
  // Reads to end of file before waitpid: a child with more text than the pipe holds blocks in
  // write until it is drained, so waiting first could hang both processes.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace bench
