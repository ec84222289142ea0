// The transports over real descriptors: socket pairs, pipes and pseudo-terminals.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/line_service.h"
#include "doorkit/platform/clock.h"
#include "doorkit/platform/end_requests.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/transports.h"
#include "support/door_fixture.h"
#include "support/pseudo_terminal.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::string_literals;
using testing_support::ExitStatusOfChild;
using testing_support::PseudoTerminal;

// Two connected descriptors: a pipe each way, or a socket pair.
struct Wire {
  int door = -1;    // socket: the door's end; pipes: what the door reads
  int doorOut = -1;  // pipes: what the door writes
  int peer = -1;     // socket: the caller's end; pipes: what the caller writes
  int peerIn = -1;   // pipes: what the caller reads

  // One descriptor serves both directions, so door equals doorOut and peer equals peerIn. Cleanup
  // must take care not to close the same number twice.
  static Wire Sockets() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    return Wire{fds[0], fds[0], fds[1], fds[1]};
  }
  // The two directions close separately, which lets a test end the door's input or refuse its
  // output without touching the other. In each pair index 0 is the reading end.
  static Wire Pipes() {
    int toDoor[2];
    int fromDoor[2];
    EXPECT_EQ(::pipe2(toDoor, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(fromDoor, O_CLOEXEC), 0);
    return Wire{toDoor[0], fromDoor[1], toDoor[1], fromDoor[0]};
  }
  void Send(std::string_view bytes) const {
    ASSERT_EQ(::write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the door wrote, as far as it has arrived within `timeoutMs`; "EOF" once it is closed.
  std::string Received(int timeoutMs = 200) const {
    std::string out;
    for (;;) {
      pollfd ready{peerIn, POLLIN, 0};
      // The full timeout applies only to the first bytes. After that a gap of 20 ms counts as the
      // end of the output, so a quiet open line costs little time.
      if (::poll(&ready, 1, out.empty() ? timeoutMs : 20) <= 0) return out;
      char buffer[4096];
      const ssize_t n = ::read(peerIn, buffer, sizeof buffer);
      // The mark is added to what came before it, so "bye" followed by a close gives "byeEOF". A
      // read error counts as closed too.
      if (n <= 0) return out + "EOF";
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }
};

// Reads from a line until `count` bytes came or a second passed.
std::string ReadLine(doorkit::Line& line, std::size_t count, bool* lost = nullptr) {
  std::string out;
  bool carrierLost = false;
  // A hundred tries with a 10 ms sleep make up the second. A read may bring up to 64 bytes, so the
  // result can be longer than count; callers compare the whole string and so notice extra bytes.
  for (int tries = 0; tries < 100 && out.size() < count && !carrierLost; ++tries) {
    std::array<unsigned char, 64> buffer{};
    const std::size_t n = line.Read(buffer, carrierLost);
    out.append(reinterpret_cast<const char*>(buffer.data()), n);
    if (n == 0 && !carrierLost) ::usleep(10'000);
  }
  if (lost) *lost = carrierLost;
  return out;
}

TEST(Transports, DescriptorIsASocketOnlyIfItIsOne) {
  Wire sockets = Wire::Sockets();
  Wire pipes = Wire::Pipes();
  struct Case {
    int descriptor;
    doorkit::TransportKind kind;
  };
  // A pipe is an open descriptor and still not a socket, so being open is not enough to be chosen
  // as one.
  for (const Case& c : {Case{-1, doorkit::TransportKind::kStdio}, Case{0, doorkit::TransportKind::kStdio},
                        Case{pipes.door, doorkit::TransportKind::kStdio}, Case{999, doorkit::TransportKind::kStdio},
                        Case{sockets.door, doorkit::TransportKind::kSocket}}) {
    const doorkit::TransportChoice choice = doorkit::ChooseSocketOrStdio(c.descriptor, false);
    EXPECT_EQ(choice.kind, c.kind) << c.descriptor;
    EXPECT_FALSE(choice.telnet);
    if (c.kind == doorkit::TransportKind::kSocket) {
      EXPECT_EQ(choice.socketDescriptor, c.descriptor);
    }
  }
}

TEST(Transports, TelnetSocketStripsAnswersAndEscapes) {
  Wire wire = Wire::Sockets();
  auto line = doorkit::MakeSocketLine(wire.door, true);
  // A command split across reads, IAC IAC, a request to answer, a sub-negotiation, CR NUL.
  wire.Send("a\xff"s);
  // The IAC sent after the a is now held in the codec. The first two bytes of the next send
  // complete it as DO ECHO.
  EXPECT_EQ(ReadLine(*line, 1), "a");
  // In order: the rest of DO ECHO, a b, a doubled 255, a window size sub-negotiation, CR NUL and a
  // c. The literal is split before the b so that the hex escape ends there, and the s suffix keeps
  // the zero bytes.
  wire.Send("\xfd\x01" "b\xff\xff\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0\r\0c"s);
  EXPECT_EQ(ReadLine(*line, 4), "b\xff\rc");
  EXPECT_EQ(wire.Received(), "\xff\xfb\x01");  // WILL ECHO, and nothing the door began itself

  EXPECT_TRUE(line->Write("x\xffy"));
  EXPECT_EQ(wire.Received(), "x\xff\xffy");
}

TEST(Transports, AFloodOfTelnetCommandsLetsTheDoorBackToItsWaits) {
  Wire wire = Wire::Sockets();
  auto line = doorkit::MakeSocketLine(wire.door, true);
  std::string nops;
  for (int i = 0; i < 4000; ++i) nops += "\xff\xf1"s;  // IAC NOP, no data among them
  wire.Send(nops + "x");
  std::array<unsigned char, 64> buffer{};
  // Starts out true, so the check below shows that Read itself sets it to false.
  bool lost = true;
  // A read of no bytes with the carrier still there means "nothing yet". Callers must look at the
  // flag, not the count, to tell a lost line.
  EXPECT_EQ(line->Read(buffer, lost), 0U);  // one read gives up before the end of the flood
  EXPECT_FALSE(lost);
  // Takes as many further reads as the remaining commands need, and shows that the x behind them
  // was not lost.
  EXPECT_EQ(ReadLine(*line, 1), "x");
}

TEST(Transports, ConnectBackTakesLoopbackPortsAndLocalSocketsOnly) {
  struct Case {
    const char* address;
    const char* problem;  // part of the message, "" when accepted
  };
  const Case cases[] = {
      {"127.0.0.1:2323", ""},
      {"127.8.9.10:1", ""},
      {"localhost:65535", ""},
      {"LocalHost:23", ""},
      {"[::1]:2323", ""},
      {"::1:2323", ""},
      {"4000", ""},
      {"/tmp/wwivexec.sock", ""},
      {"node1/door.sock", ""},
      {"10.0.0.1:23", "only loopback"},
      {"0.0.0.0:23", "only loopback"},
      {"192.0.2.1:23", "only loopback"},
      {"[::]:23", "only loopback"},
      {"[::ffff:127.0.0.1]:23", "only loopback"},
      {"bbs.example.org:23", "only loopback"},
      {"127.0.0.1:0", "give a loopback address"},
      {"127.0.0.1:65536", "give a loopback address"},
      {"127.0.0.1:", "give a loopback address"},
      {"127.0.0.1", "give a loopback address"},
      {"0", "give a loopback address"},
      {"", "give a loopback address"},
      {"/", ""},
  };
  for (const Case& c : cases) {
    const std::string problem = doorkit::ConnectAddressProblem(c.address);
    if (*c.problem == 0) {
      EXPECT_EQ(problem, "") << c.address;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.address << ": " << problem;
      // The message repeats the option with its value, so whoever set up the door can see which
      // setting is meant.
      EXPECT_NE(problem.find(std::string("-CONNECT ") + c.address), std::string::npos) << problem;
    }
  }
  // A path has to fit in sockaddr_un's sun_path, which on Linux holds 108 bytes; this one has 201
  // characters.
  EXPECT_NE(doorkit::ConnectAddressProblem("/" + std::string(200, 'x')).find("too long"), std::string::npos);
}

// A listener of the test's own: loopback TCP on an ephemeral port, or a Unix-domain socket in
// a fresh directory.
struct Listener {
  int descriptor = -1;
  std::string address;
  std::unique_ptr<testing_support::ScratchDirectory> directory;

  static Listener Tcp() {
    Listener l;
    l.descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero, which makes the kernel pick a free one. getsockname then fetches the
    // number for the address string.
    EXPECT_EQ(::bind(l.descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(l.descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    EXPECT_EQ(::listen(l.descriptor, 1), 0);
    l.address = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return l;
  }
  static Listener Unix() {
    Listener l;
    l.directory = std::make_unique<testing_support::ScratchDirectory>("cube-connect");
    l.address = l.directory->Path("exec.sock");
    l.descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", l.address.c_str());
    EXPECT_EQ(::bind(l.descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(l.descriptor, 1), 0);
    return l;
  }
  Listener() = default;
  // The exchange leaves -1 behind, so the destructor of the object moved from closes nothing.
  Listener(Listener&& other) noexcept
      : descriptor(std::exchange(other.descriptor, -1)), address(other.address), directory(std::move(other.directory)) {}
  ~Listener() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

TEST(Transports, ConnectBackReachesTheBbsListenerAndCarriesBytesRaw) {
  for (bool tcp : {true, false}) {
    Listener listener = tcp ? Listener::Tcp() : Listener::Unix();
    doorkit::TransportChoice choice;
    choice.kind = doorkit::TransportKind::kConnect;
    choice.connectAddress = listener.address;
    std::string error;
    auto line = doorkit::OpenLine(choice, error);
    ASSERT_NE(line, nullptr) << listener.address << ": " << error;
    // The connection was made before this accept: the kernel completes it into the listen queue,
    // which is why one thread can play both ends.
    const int bbs = ::accept4(listener.descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(bbs, 0);
    // To a telnet line the first three bytes would be DO ECHO. Here they must arrive as data.
    ASSERT_EQ(::write(bbs, "\xff\xfd\x01q", 4), 4);
    EXPECT_EQ(ReadLine(*line, 4), "\xff\xfd\x01q") << "no telnet on a connect-back line";
    EXPECT_TRUE(line->Write("\xff"));
    char byte = 0;
    EXPECT_EQ(::read(bbs, &byte, 1), 1);
    EXPECT_EQ(byte, '\xff');
    ::close(bbs);
    bool lost = false;
    ReadLine(*line, 1, &lost);
    EXPECT_TRUE(lost) << listener.address;
  }
}

TEST(Transports, ConnectBackWithNobodyListeningSaysWhy) {
  std::string address;
  std::string path;
  {
    // The listener closes at the end of this block, so a connection to its port is refused.
    Listener gone = Listener::Tcp();  // a port that was free a moment ago
    address = gone.address;
  }
  doorkit::TransportChoice choice;
  choice.kind = doorkit::TransportKind::kConnect;
  // Three ways to fail: a port nobody listens on, a path that does not exist, and a path that
  // exists but is no socket. The message has to name the target in each case.
  for (const std::string& target : {address, std::string("/nonexistent/exec.sock"), std::string("/dev/null")}) {
    choice.connectAddress = target;
    std::string error;
    EXPECT_EQ(doorkit::OpenLine(choice, error), nullptr) << target;
    EXPECT_NE(error.find(target), std::string::npos) << error;
  }
}

TEST(Transports, RawSocketAndPipesCarryBytesAsTheyAre) {
  for (bool socket : {true, false}) {
    Wire wire = socket ? Wire::Sockets() : Wire::Pipes();
    auto line = socket ? doorkit::MakeSocketLine(wire.door, false) : doorkit::MakeStdioLine(wire.door, wire.doorOut);
    // Holds what telnet would take as a command and CR NUL, so stripping or folding of either kind
    // would show. The s suffix keeps the final NUL.
    wire.Send("\xff\xfd\x01\r\0"s);
    EXPECT_EQ(ReadLine(*line, 5), "\xff\xfd\x01\r\0"s) << socket;
    EXPECT_TRUE(line->Write("\xff"));
    EXPECT_EQ(wire.Received(), "\xff") << socket;
    ::close(wire.peer);
    bool lost = false;
    ReadLine(*line, 1, &lost);
    EXPECT_TRUE(lost) << "the caller's end closed: " << socket;
    if (!socket) {
      for (int descriptor : {wire.door, wire.doorOut, wire.peerIn}) ::close(descriptor);
    }
  }
}

TEST(Transports, TerminalIsRawWhileTheDoorRunsAndPutBackAfter) {
  PseudoTerminal terminal;
  const tcflag_t before = static_cast<tcflag_t>(terminal.LocalFlags());
  ASSERT_TRUE(before & ICANON);
  // The first round tests the stdio line, the second the console. Each goes at the end of the
  // inner block, and the check after it depends on that destruction putting the terminal back.
  for (int use = 0; use < 2; ++use) {
    {
      auto line = use == 0 ? doorkit::MakeStdioLine(terminal.slave(), terminal.slave()) : nullptr;
      auto console = use == 1 ? doorkit::MakeTerminalConsole(terminal.slave(), terminal.slave(), false) : nullptr;
      EXPECT_EQ(terminal.LocalFlags() & (ICANON | ECHO | ISIG), 0U) << use;
      // No newline follows, so with ICANON still on nothing would be delivered; the CR must also
      // arrive without being turned into LF.
      terminal.Type("q\r");
      if (line) {
        EXPECT_EQ(ReadLine(*line, 2), "q\r");
      }
    }
    EXPECT_EQ(terminal.LocalFlags(), before) << use;
  }
}

TEST(Transports, SerialDeviceCarriesBytesAndMissingOneIsAnError) {
  PseudoTerminal terminal;
  std::string error;
  auto line = doorkit::MakeSerialLine(terminal.slaveName(), 19200, error);
  ASSERT_NE(line, nullptr) << error;
  EXPECT_EQ(error, "");
  termios settings{};
  // Settings belong to the device and not to one opening of it, so the slave descriptor shows what
  // the line has set through its own.
  ASSERT_EQ(::tcgetattr(terminal.slave(), &settings), 0);
  // Eight data bits, no parity, one stop bit and hardware flow control. CLOCAL must be off, or the
  // driver would ignore the modem's carrier signal.
  EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL), static_cast<tcflag_t>(CS8 | CRTSCTS));
  EXPECT_EQ(::cfgetospeed(&settings), static_cast<speed_t>(B19200));
  terminal.Type("AT\r");
  EXPECT_EQ(ReadLine(*line, 3), "AT\r");
  EXPECT_TRUE(line->Write("OK"));
  EXPECT_EQ(terminal.Read(2), "OK");

  EXPECT_EQ(doorkit::MakeSerialLine("/nonexistent/ttyS9", 2400, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/ttyS9"), std::string::npos);
  // This device opens without trouble but is no terminal, so a successful open is not enough.
  EXPECT_EQ(doorkit::MakeSerialLine("/dev/null", 2400, error), nullptr);
}

TEST(Transports, LocaleDecidesWhetherTheConsoleTakesUtf8) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  // The first variable that is not empty decides, in the order LC_ALL, LC_CTYPE, LANG. In the
  // third row LC_CTYPE is "C" and wins over a UTF-8 LANG. Both spellings, "UTF-8" and "utf8",
  // count.
  const Case cases[] = {
      {"", "", "en_US.UTF-8", true}, {"", "", "de_DE.utf8", true},       {"", "C", "en_US.UTF-8", false},
      {"C.UTF-8", "C", "", true},    {"", "", "en_US.ISO-8859-1", false}, {"", "", "", false},
  };
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.all, 1);
    ::setenv("LC_CTYPE", c.ctype, 1);
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(doorkit::LocaleIsUtf8(), c.utf8) << c.all << "|" << c.ctype << "|" << c.lang;
  }
}

// The kit on a real line, with the system's clock.
class RealLine : public testing_support::DoorFixture {
 protected:
  // The system clock goes in after the base's SetUp so that it is the one in force: bytes on real
  // descriptors arrive in real time.
  void SetUp() override {
    DoorFixture::SetUp();
    doorkit::InstallClock(doorkit::MakeSystemClock());
  }
};

TEST_F(RealLine, DoorExitHangsUpOnlyWhenAsked) {
  struct Case {
    const char* mode;
    bool hangUp;
  };
  for (const Case& c : {Case{"socket", true}, Case{"socket", false}, Case{"stdio", true}, Case{"stdio", false}}) {
    const bool socket = std::string(c.mode) == "socket";
    Wire wire = socket ? Wire::Sockets() : Wire::Pipes();
    // Every round begins from a fresh doorControl, and the clock and line are installed after the
    // reset, so nothing of the previous case is left in them.
    doorControl = DoorControl();
    doorkit::InstallClock(doorkit::MakeSystemClock());
    doorkit::InstallLine(socket ? doorkit::MakeSocketLine(wire.door, false)
                                : doorkit::MakeStdioLine(wire.door, wire.doorOut));
    EXPECT_EQ(RunSession([&] {
                doorkit::SendToCaller("bye");  // still buffered: DoorExit sends it first
                DoorExit(3, c.hangUp);
              }),
              3);
    // Without a hang-up the descriptor stays open, so Received runs into its timeout and returns
    // "bye" alone.
    EXPECT_EQ(wire.Received(), c.hangUp ? "byeEOF" : "bye") << c.mode << c.hangUp;
    doorControl = DoorControl();
    // On a socket peer and peerIn are the same number and the second close merely fails; the
    // door's own end is left out by way of the -1.
    for (int descriptor : {wire.peer, wire.peerIn, socket ? -1 : wire.door, socket ? -1 : wire.doorOut})
      if (descriptor >= 0) ::close(descriptor);
  }
}

TEST_F(RealLine, ACallerGoneEndsTheSessionWithErrorlevelOneAndALogLine) {
  doorkit::InstallSessionSignals();  // a write to a closed pipe raises SIGPIPE
  struct Case {
    const char* name;
    bool closeInput;  // else the caller stops reading: the door's output is refused
    const char* logged;
  };
  // Closing the caller's writing end gives the door end of input; closing the reading end makes
  // its write fail. Both end with errorlevel 1, and only the log tells them apart.
  for (const Case& c : {Case{"end of input", true, "Carrier lost"},
                        Case{"output refused", false, "Carrier lost: the line refused output"}}) {
    Wire wire = Wire::Pipes();
    doorControl = DoorControl();
    doorkit::InstallClock(doorkit::MakeSystemClock());
    doorkit::InstallLine(doorkit::MakeStdioLine(wire.door, wire.doorOut));
    ::close(c.closeInput ? wire.peer : wire.peerIn);
    EXPECT_EQ(RunSession([] {
                doorkit::SendToCaller("hello");
                DoorGetKey(true);
              }),
              1)
        << c.name;
    const auto& log = doorkit::Kit().session.pendingLog;
    ASSERT_FALSE(log.empty()) << c.name;
    EXPECT_NE(log.front().find(c.logged), std::string::npos) << log.front();
    doorControl = DoorControl();
    for (int descriptor : {wire.door, wire.doorOut, c.closeInput ? wire.peerIn : wire.peer}) ::close(descriptor);
  }
}

TEST_F(RealLine, SerialHangUpDropsTheLine) {
  PseudoTerminal terminal;
  std::string error;
  doorkit::InstallLine(doorkit::MakeSerialLine(terminal.slaveName(), 0, error));
  terminal.CloseSlave();  // the door's is the only opening of the device now
  EXPECT_EQ(RunSession([] { DoorExit(0, true); }), 0);
  char byte = 0;
  EXPECT_LE(::read(terminal.master(), &byte, 1), 0);  // EIO: nobody holds the device any more
}

TEST_F(RealLine, TelnetCallerThroughTheKit) {
  Wire wire = Wire::Sockets();
  doorkit::InstallLine(doorkit::MakeSocketLine(wire.door, true));
  // WILL SGA, then y, CR LF and DEL. The LF goes with its CR, and DEL reaches the program as a
  // backspace.
  wire.Send("\xff\xfb\x03y\r\n\x7f"s);
  EXPECT_EQ(DoorGetKey(true), 'y');
  EXPECT_EQ(DoorGetKey(true), '\r');
  EXPECT_EQ(DoorGetKey(true), '\b');
  doorkit::SendToCaller("\xff");
  DoorKernel();
  // The reply DO SGA comes first, as the request was read before the door sent anything. The
  // single 255 sent by the program follows, doubled.
  EXPECT_EQ(wire.Received(), "\xff\xfd\x03\xff\xff");
  ::close(wire.peer);
  // With the caller's end closed, the wait for a key ends the session with errorlevel 1 instead of
  // returning.
  EXPECT_EQ(RunSession([] { DoorGetKey(true); }), 1);
}

TEST_F(RealLine, LocalTerminalKeysArriveDecoded) {
  PseudoTerminal terminal;
  doorkit::InstallLine(nullptr);
  doorkit::InstallConsole(doorkit::MakeTerminalConsole(terminal.slave(), terminal.slave(), false));
  // Raw mode leaves CR as CR (no ICRNL) and passes ESC sequences whole. (None of these keys is
  // a sysop hot key.)
  terminal.Type("\x1b[C\r\x1b[15~\x7f\x1b[1;5D\x1bq");
  std::vector<DoorKey> keys;
  // 200 tries 5 ms apart give the keys about a second to arrive.
  for (int tries = 0; tries < 200 && keys.size() < 6; ++tries) {
    const doorkit::KeyEvent event = doorkit::GetKeyEvent(false);
    if (event.key == doorkey::kNone) ::usleep(5'000);
    else keys.push_back(event.key);
  }
  // The sequence ESC [1;5D is a left arrow with Ctrl held; the modifier is dropped and plain kLeft
  // remains. ESC followed by a small q becomes Alt with the capital letter.
  EXPECT_EQ(keys, (std::vector<DoorKey>{doorkey::kRight, doorkey::kEnter, doorkey::Function(5), doorkey::kBackspace,
                                        doorkey::kLeft, doorkey::Alt('Q')}));
  doorControl = DoorControl();  // the console goes, and the terminal is put back, before the pty closes
}

// In a child process, with the real way out: the errorlevel is the process's exit status.
enum class When {
  kInAWait,
  kInOutput,      // while the door is stuck writing to a caller who does not read
  kBeforeOutput,  // before the door writes on to a caller who does not read
};
// A signal the door handles ends it with status 1 and a reason in the log. One that kills it
// outright gives 128 plus the signal's number and no reason.
struct Ending {
  const char* name;
  int signal;
  When when;
  int status;          // ExitStatusOfChild's
  const char* logged;  // the reason in the log ("" for none)
};

// GoogleTest finds this by argument type and prints the name; without it a failing case would show
// the struct's raw bytes.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class EndedProcess : public testing::TestWithParam<Ending> {};

TEST_P(EndedProcess, SignalEndsTheDoorAndPutsTheTerminalBack) {
  const Ending& ending = GetParam();
  PseudoTerminal terminal;
  const unsigned long before = terminal.LocalFlags();
  const int slave = terminal.slave();
  char logPattern[] = "/tmp/cube-ended-XXXXXX";
  // mkstemp writes the real name over the X's in logPattern, so the array can serve as the child's
  // log path and in the final unlink.
  const int logFile = ::mkstemp(logPattern);
  ASSERT_GE(logFile, 0);
  int ready[2];  // the door's "ready", and the test's "go" for a signal the door raises itself
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t door = ::fork();
  if (door == 0) {
    // SIGQUIT dumps core by default, and this keeps the test from leaving a core file. The limit
    // is set in the child only.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    doorControl = DoorControl();
    doorkit::Kit().session.logPath = logPattern;
    doorkit::InstallSessionSignals();
    doorkit::InstallLine(doorkit::MakeStdioLine(slave, slave));
    // Sent only once the signal handling and the line are in place. The parent waits for it, so
    // its signal cannot come too early, and it can already expect raw mode.
    [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
    char goByte = 0;
    // The door raises the signal itself, so it is certain to have come before the first write; one
    // sent from the parent could arrive later. The other cases never read from the go pipe.
    if (ending.when == When::kBeforeOutput && ::read(go[0], &goByte, 1) == 1) ::raise(ending.signal);
    for (;;) {
      // The loop has no exit, and the parent does not read the terminal's output. The child can
      // end only through the signal.
      if (ending.when == When::kInAWait) DoorGetKey(true);
      else doorkit::SendToCaller(std::string(4096, 'x'));  // the terminal's buffer fills
    }
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(terminal.LocalFlags() & ICANON, 0U);
  if (ending.when == When::kInOutput) ::usleep(100'000);  // the door comes to a write that waits for room
  if (ending.when == When::kBeforeOutput) {
    ASSERT_EQ(::write(go[1], "g", 1), 1);
  } else {
    ::kill(door, ending.signal);
  }
  // A door stuck for good is a failure, not a test that never ends.
  int status = 0;
  pid_t ended = 0;
  // A thousand tries 10 ms apart allow about ten seconds before the child is killed and the test
  // fails.
  for (int tries = 0; tries < 1000 && ended == 0; ++tries) {
    ended = ::waitpid(door, &status, WNOHANG);
    if (ended == 0) ::usleep(10'000);
  }
  if (ended == 0) {
    ::kill(door, SIGKILL);
    ::waitpid(door, &status, 0);
    FAIL() << "the door did not end";
  }
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ending.status);
  // The flags are those taken before the fork, and they must be back in the SIGQUIT case too,
  // where the process dies by the signal.
  EXPECT_EQ(terminal.LocalFlags(), before);
  char log[4096] = {};
  // Reads from offset 0 whatever the descriptor's position. One byte less than the buffer is asked
  // for, so the zeroed array always ends in a NUL.
  [[maybe_unused]] const ssize_t n = ::pread(logFile, log, sizeof log - 1, 0);
  // An empty reason is found in any text, so for such a case this checks nothing.
  EXPECT_NE(std::string(log).find(ending.logged), std::string::npos) << log;
  ::close(logFile);
  ::unlink(logPattern);
  for (int descriptor : {ready[0], ready[1], go[0], go[1]}) ::close(descriptor);
}

// The last argument names each case after its Ending. GoogleTest needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Signals, EndedProcess,
    testing::Values(Ending{"HangUpInAWait", SIGHUP, When::kInAWait, 1, "Carrier lost: hang-up"},
                    Ending{"TerminateInAWait", SIGTERM, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"HangUpInOutput", SIGHUP, When::kInOutput, 1, "Carrier lost: hang-up"},
                    Ending{"TerminateBeforeOutput", SIGTERM, When::kBeforeOutput, 1, "Ended by a termination signal"},
                    // Every other signal that ends a process by default, sent by another process.
                    Ending{"UserSignal1", SIGUSR1, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"UserSignal2", SIGUSR2, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"Alarm", SIGALRM, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"BrokenPipeSent", SIGPIPE, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"CpuLimit", SIGXCPU, When::kInOutput, 1, "Ended by a termination signal"},
                    Ending{"FileSizeLimitSent", SIGXFSZ, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"RealTime", SIGRTMIN + 1, When::kInAWait, 1, "Ended by a termination signal"},
                    Ending{"FatalSignal", SIGQUIT, When::kInAWait, 128 + SIGQUIT, ""}),
    [](const testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

// A write past the file size limit fails with EFBIG for the writer to report; the signal the
// kernel sends with it neither ends the door nor asks it to end.
TEST(FileSizeLimit, AWritePastItFailsAndTheDoorGoesOn) {
  char path[] = "/tmp/cube-fsize-XXXXXX";
  const int file = ::mkstemp(path);
  ASSERT_GE(file, 0);
  // Runs in a child so that the file size limit and the signal handling do not stay with the other
  // tests. The exit codes 2, 3 and 4 tell which step went wrong.
  EXPECT_EQ(ExitStatusOfChild([file] {
              doorkit::InstallSessionSignals();
              const rlimit limit{100, 100};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              const std::string bytes(200, 'x');
              // With a limit of 100 bytes, the first write of 200 stores 100 and reports that. The
              // second starts right at the limit, can store nothing and fails.
              if (::write(file, bytes.data(), bytes.size()) != 100) std::_Exit(2);
              if (::write(file, bytes.data(), bytes.size()) != -1 || errno != EFBIG) std::_Exit(3);
              if (doorkit::PendingEndRequest() != doorkit::EndRequest::kNone) std::_Exit(4);
            }),
            0);
  ::close(file);
  ::unlink(path);
}

TEST(EndOfInput, EndsTheDoorWithErrorlevelOne) {
  // The writing end is closed before the fork. A copy left open in the child would keep the pipe
  // alive, and its read would never come to the end of input.
  Wire wire = Wire::Pipes();
  ::close(wire.peer);
  // A real child process, because the kit's own way out ends the process and its status can be
  // seen only from outside. A status of 99 would mean that DoorGetKey had returned.
  EXPECT_EQ(ExitStatusOfChild([&] {
              doorControl = DoorControl();
              doorkit::InstallLine(doorkit::MakeStdioLine(wire.door, wire.doorOut));
              DoorGetKey(true);
              std::_Exit(99);  // never: the kit ends the process first
            }),
            1);
}

}  // namespace
