#pragma once
// The caller's side of the line for tests: bytes scripted to arrive at given times, a record of
// every byte the door sent, and a hang-up that can be scripted too.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/screen/screen.h"
#include "doorkit/seams.h"
#include "support/fake_clock.h"

namespace testing_support {

class FakeLine final : public doorkit::Line {
 public:
  explicit FakeLine(FakeClock& clock);

  // Bytes that arrive `afterMs` milliseconds after the previous scripted event (or now).
  void Type(std::string_view bytes, std::int64_t afterMs = 0);
  // The carrier drops after the scripted input so far, `afterMs` later.
  void HangUpAfter(std::int64_t afterMs = 0);
  // The same, with the caller's side still taking output (a connection closed one way).
  void InputEndsAfter(std::int64_t afterMs = 0);
  // With nothing left to read, the carrier drops (so a test never waits for ever). On by default.
  void set_dropWhenDrained(bool drop) { dropWhenDrained_ = drop; }

  // What the door has sent so far, output the kit still buffers included.
  const std::string& sent() const;
  void ClearSent();
  // How many writes the kit has made to the line (the output it buffers is not yet written).
  int writeCount() const { return writeCount_; }
  // Where each write ended in sent(): the kit writes what it has at each wait.
  const std::vector<std::size_t>& writeEnds() const { return writeEnds_; }
  // The program's screen (the kit's model) at each write.
  const std::vector<doorkit::Screen>& programScreensAtWrites() const { return programScreens_; }
  bool hungUp() const { return hungUp_; }

  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override;
  bool Write(std::string_view bytes) override;
  void HangUp() override { hungUp_ = true; }
  doorkit::WaitHandle InputHandle() const override { return doorkit::kNoWaitHandle; }

 private:
  struct Event {
    std::int64_t dueMs;
    std::string bytes;
    bool hangUp = false;
    bool outputToo = true;  // the hang-up ends output as well
  };
  std::optional<std::int64_t> NextDue() const;

  FakeClock& clock_;
  std::deque<Event> script_;
  std::int64_t lastScriptedMs_ = 0;
  std::string sent_;
  std::vector<std::size_t> writeEnds_;
  std::vector<doorkit::Screen> programScreens_;
  int writeCount_ = 0;
  bool hungUp_ = false;
  bool inputEnded_ = false;
  bool dropWhenDrained_ = true;
};

}  // namespace testing_support
