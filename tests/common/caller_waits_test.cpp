// The caller's line while the door waits for something other than a key, on each real
// transport (pipes, a pseudo-terminal, a socket), with the door in a process of its own: a
// caller lost during a wait for another node's file is noticed at once, and a caller who stops
// reading never keeps the door from its time limit, its inactivity limit or its signals.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/shared_file.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_internal.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/clock.h"
#include "doorkit/session/session_internal.h"
#include "support/door_fixture.h"
#include "support/pseudo_terminal.h"
#include "support/scratch_directory.h"

namespace common {
namespace {

enum class Transport { kPipes, kPseudoTerminal, kSocket };
const char* NameOf(Transport transport) {
  switch (transport) {
    case Transport::kPipes: return "pipes";
    case Transport::kPseudoTerminal: return "pseudo-terminal";
    case Transport::kSocket: return "socket";
  }
  return "";
}

// The caller's end of a real line, and the door's line on the other end.
class CallerLine {
 public:
  explicit CallerLine(Transport transport) : transport_(transport) {
    if (transport == Transport::kPipes) {
      int toDoor[2], fromDoor[2];
      EXPECT_EQ(::pipe2(toDoor, O_CLOEXEC), 0);
      EXPECT_EQ(::pipe2(fromDoor, O_CLOEXEC), 0);
      doorIn_ = toDoor[0], doorOut_ = fromDoor[1], callerOut_ = toDoor[1], callerIn_ = fromDoor[0];
    } else if (transport == Transport::kSocket) {
      int fds[2];
      EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
      // A modest buffer, as a TCP connection to a slow caller has, so that it fills soon.
      const int bytes = 16384;
      ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
      ::setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
      doorIn_ = doorOut_ = fds[0], callerOut_ = callerIn_ = fds[1];
    } else {
      terminal_ = std::make_unique<testing_support::PseudoTerminal>();
      doorIn_ = doorOut_ = terminal_->slave(), callerOut_ = callerIn_ = terminal_->master();
    }
  }

  // In the door's process: the line to install, the caller's end closed there.
  std::unique_ptr<doorkit::Line> DoorLine() {
    ::close(callerOut_);
    if (callerIn_ != callerOut_) ::close(callerIn_);
    if (transport_ == Transport::kSocket) return doorkit::MakeSocketLine(doorIn_, false);
    return doorkit::MakeStdioLine(doorIn_, doorOut_);
  }
  // In the test: the door's end closed here, so that the caller's end alone keeps the line.
  void LeaveToDoor() {
    if (terminal_) return;  // the slave stays open here: a terminal is the BBS's to keep
    ::close(doorIn_);
    if (doorOut_ != doorIn_) ::close(doorOut_);
  }
  void HangUp() {
    if (terminal_) {
      terminal_->CloseMaster();
      return;
    }
    ::close(callerOut_);
    if (callerIn_ != callerOut_) ::close(callerIn_);
  }
  void TypeKey() { Type(" "); }
  // Reads what the door sent, without waiting.
  void Drain() {
    char buffer[4096];
    pollfd ready{callerIn_, POLLIN, 0};
    while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) && ::read(callerIn_, buffer, sizeof buffer) > 0) {
    }
  }
  void Type(std::string_view text) { (void)::write(callerOut_, text.data(), text.size()); }

 private:
  Transport transport_;
  std::unique_ptr<testing_support::PseudoTerminal> terminal_;
  int doorIn_ = -1, doorOut_ = -1, callerOut_ = -1, callerIn_ = -1;
};

// A door in a process of its own, on the system clock; its errorlevel and how long it ran.
class DoorProcess {
 public:
  DoorProcess(CallerLine& line, const std::function<void()>& session) : start_(std::chrono::steady_clock::now()) {
    std::fflush(stdout);
    pid_ = ::fork();
    if (pid_ == 0) {
      doorkit::SetExitHandler(nullptr);  // DoorExit ends this process with the errorlevel
      doorkit::InstallSessionSignals();
      doorkit::InstallClock(doorkit::MakeSystemClock());
      doorkit::InstallLine(line.DoorLine());
      session();
      std::_Exit(99);  // the kit was to end the door
    }
    line.LeaveToDoor();
  }
  ~DoorProcess() {
    if (pid_ > 0) Wait(0);
  }
  void Signal(int number) const { ::kill(pid_, number); }
  // Whether the door has ended (its errorlevel then in `errorlevel_`).
  bool Ended() {
    int status = 0;
    rusage usage{};
    if (pid_ > 0 && ::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
      pid_ = -1;
      ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
      cpuMs_ = static_cast<double>((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
      errorlevel_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return pid_ <= 0;
  }
  // The errorlevel once the door ends within `mostMs` (killed otherwise: -1).
  int Wait(int mostMs) {
    for (int waited = 0; !Ended(); waited += 10) {
      if (waited >= mostMs) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
      }
      ::usleep(10'000);
    }
    return errorlevel_;
  }
  double ms() const { return ms_; }
  double cpuMs() const { return cpuMs_; }  // the processor time the door used

 private:
  std::chrono::steady_clock::time_point start_;
  pid_t pid_ = -1;
  double ms_ = 0;
  double cpuMs_ = 0;
  int errorlevel_ = -1;
};

class CallerWaitTest : public testing_support::DoorFixture, public testing::WithParamInterface<Transport> {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    scratch_.emplace("caller-waits");
    // A key typed just as the door ends goes to a closed line: EPIPE, not the test's end.
    previousSigpipe_ = ::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    ::signal(SIGPIPE, previousSigpipe_);
    scratch_.reset();
    DoorFixture::TearDown();
  }

 private:
  std::optional<testing_support::ScratchWorkingDirectory> scratch_;
  void (*previousSigpipe_)(int) = SIG_DFL;
};

TEST_P(CallerWaitTest, ACallerLostWhileTheDoorWaitsForAnotherNodesFileEndsItAtOnce) {
  { std::ofstream("CB-USER.DAT") << "held"; }
  OpenResult held = OpenWithRetry("CB-USER.DAT", "r+b");  // another node holds the file
  ASSERT_TRUE(held);
  CallerLine caller(GetParam());
  DoorProcess door(caller, [] {
    doorkit::StartSessionTime(600);
    OpenWithRetry("CB-USER.DAT", "r+b");
  });
  ::usleep(300'000);  // the door is in its retries by now
  const auto lost = std::chrono::steady_clock::now();
  caller.HangUp();
  EXPECT_EQ(door.Wait(30'000), 1) << NameOf(GetParam());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lost).count();
  EXPECT_LT(ms, 1000.0) << NameOf(GetParam());
  std::printf("%s: a caller lost during the lock wait ended the door in %.0f ms\n", NameOf(GetParam()), ms);
}

// Output without end, to a caller who reads none of it: bytes for the caller alone, so that
// the door spends its time on the line and not on drawing.
void OutputForEver() {
  const std::string text(4096, 'x');
  for (;;) DoorDisplay(text.data(), static_cast<int>(text.size()), false);
}

TEST_P(CallerWaitTest, ACallerWhoReadsNothingCannotKeepTheDoorFromItsLimitsOrSignals) {
  struct Case {
    const char* what;
    int secondsLeft, inactivitySeconds, signalAfterMs;
    bool typing;  // the caller types all along (so the idle limit for keys never comes)
    int errorlevel;
  };
  for (const Case& c : {Case{"time limit", 1, 0, 0, false, 3}, Case{"termination signal", 600, 0, 300, false, 1},
                        Case{"read nothing for the inactivity limit", 600, 1, 0, true, 1}}) {
    CallerLine caller(GetParam());
    DoorProcess door(caller, [&c] {
      doorControl.inactivitySeconds = c.inactivitySeconds;
      doorkit::StartSessionTime(c.secondsLeft);
      OutputForEver();
    });
    if (c.signalAfterMs > 0) {
      ::usleep(static_cast<useconds_t>(c.signalAfterMs) * 1000);
      door.Signal(SIGTERM);
    }
    for (int i = 0; c.typing && i < 40 && !door.Ended(); ++i) {
      caller.TypeKey();
      ::usleep(100'000);
    }
    const int errorlevel = door.Wait(20'000);
    EXPECT_EQ(errorlevel, c.errorlevel) << NameOf(GetParam()) << ", " << c.what;
    std::printf("%s, %s: the stalled door ended with %d after %.0f ms\n", NameOf(GetParam()), c.what, errorlevel,
                door.ms());
  }
}

// One screen, which the system's buffer (a socket's send queue, a pipe) takes whole, then keys
// waited for while the caller types on: a caller who reads none of it is gone at the inactivity
// limit, as when the line's own queue stays full; one who reads it stays to the time limit.
TEST_P(CallerWaitTest, ACallerWhoTypesButReadsNoneOfAScreenIsGoneAtTheInactivityLimit) {
  if (GetParam() == Transport::kPseudoTerminal) GTEST_SKIP() << "a pseudo-terminal does not tell what it holds";
  struct Case {
    const char* what;
    bool reads;
    int errorlevel;
  };
  for (const Case& c : {Case{"reads nothing", false, 1}, Case{"reads the screen", true, 3}}) {
    CallerLine caller(GetParam());
    DoorProcess door(caller, [] {
      doorControl.inactivitySeconds = 1;
      doorkit::StartSessionTime(3);
      const std::string screen(6000, 'x');
      DoorDisplay(screen.data(), static_cast<int>(screen.size()), false);
      for (;;) DoorGetKey(true);
    });
    for (int i = 0; i < 100 && !door.Ended(); ++i) {
      caller.TypeKey();
      if (c.reads) caller.Drain();
      ::usleep(100'000);
    }
    const int errorlevel = door.Wait(20'000);
    EXPECT_EQ(errorlevel, c.errorlevel) << NameOf(GetParam()) << ", " << c.what << " (3: the time limit ended it)";
    std::printf("%s, caller who %s: the door ended with %d after %.0f ms\n", NameOf(GetParam()), c.what, errorlevel,
                door.ms());
  }
}

// A paste of several times what the key queue holds, typed before the program reads a key.
std::string Paste() {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "keeps on running " + std::to_string(i) + ", ";
  return text;
}

TEST_P(CallerWaitTest, APasteFasterThanTheProgramReadsArrivesWholeAndInOrder) {
  const std::string paste = Paste();
  CallerLine caller(GetParam());
  DoorProcess door(caller, [&paste] {
    doorkit::StartSessionTime(10);  // keys lost would leave it waiting until then
    DoorSleep(300);  // busy: the paste arrives meanwhile
    DoorKernel();
    std::string keys;
    while (keys.size() < paste.size()) keys.push_back(DoorGetKey(true));
    if (keys == paste) std::_Exit(0);
    std::fprintf(stderr, "The door took: %s\n", keys.c_str());
    std::_Exit(10);
  });
  caller.Type(paste);
  EXPECT_EQ(door.Wait(20'000), 0) << NameOf(GetParam()) << ": the door took other keys than the " << paste.size()
                                  << " pasted (3: it waited for keys lost)";
}

// The program reads no key (it waits for something else) while a paste fills the key queue:
// the kit's service goes on (the time limit ends the door), and the wait sleeps meanwhile.
TEST_P(CallerWaitTest, AFullKeyQueueNeitherStopsTheServiceNorKeepsTheDoorBusy) {
  CallerLine caller(GetParam());
  DoorProcess door(caller, [] {
    doorkit::StartSessionTime(2);
    for (;;) {
      doorkit::ServeLine();
      doorkit::WaitForInput(-1);
    }
  });
  caller.Type(Paste());
  EXPECT_EQ(door.Wait(20'000), 3) << NameOf(GetParam());
  EXPECT_LT(door.cpuMs(), door.ms() / 4) << NameOf(GetParam()) << ": the door spun while its key queue was full";
  std::printf("%s: a door with a full key queue used %.0f ms of processor time in %.0f ms\n", NameOf(GetParam()),
              door.cpuMs(), door.ms());
}

INSTANTIATE_TEST_SUITE_P(Transports, CallerWaitTest,
                         testing::Values(Transport::kPipes, Transport::kPseudoTerminal, Transport::kSocket),
                         [](const testing::TestParamInfo<Transport>& param) {
                           return std::string(param.param == Transport::kPipes ? "Pipes"
                                              : param.param == Transport::kSocket ? "Socket"
                                                                                  : "PseudoTerminal");
                         });

}  // namespace
}  // namespace common
