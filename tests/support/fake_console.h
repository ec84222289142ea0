#pragma once
// The sysop's side for tests: keys scripted to arrive at given times (bytes as a terminal sends
// them) and a record of everything the kit wrote to the local terminal.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/seams.h"
#include "support/fake_clock.h"

namespace testing_support {

class FakeConsole final : public doorkit::Console {
 public:
  explicit FakeConsole(FakeClock& clock, bool utf8 = false);

  // Bytes typed `afterMs` milliseconds after the previous scripted keys (or now).
  void Type(std::string_view bytes, std::int64_t afterMs = 0);
  const std::string& written() const { return written_; }
  void ClearWritten() { written_.clear(); }

  // The console runs the sysop's shell, as a console in a process of its own does, for `ms`
  // from the moment the door asks; `whileRunning` is called each time the door looks.
  void RunShellsFor(std::int64_t ms, std::function<void()> whileRunning = {}) {
    shellMs_ = ms;
    whileShellRuns_ = std::move(whileRunning);
  }
  int shellsRun() const { return shellsRun_; }

  std::size_t ReadKeys(std::span<unsigned char> into) override;
  void Write(std::string_view bytes) override { written_.append(bytes); }
  doorkit::WaitHandle InputHandle() const override { return doorkit::kNoWaitHandle; }
  bool WantsUtf8() const override { return utf8_; }
  bool CanRunShell() const override { return shellMs_ >= 0; }
  void StartShell() override;
  bool ShellRunning() override;

 private:
  struct Keys {
    std::int64_t dueMs;
    std::string bytes;
  };

  FakeClock& clock_;
  bool utf8_;
  std::deque<Keys> script_;
  std::int64_t lastScriptedMs_ = 0;
  std::string written_;
  std::int64_t shellMs_ = -1;  // -1: runs no shell
  std::function<void()> whileShellRuns_;
  std::int64_t shellEndsMs_ = 0;
  int shellsRun_ = 0;
};

}  // namespace testing_support
