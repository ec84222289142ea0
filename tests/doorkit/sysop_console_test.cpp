// A sysop console attaching to a door through its Unix-domain socket.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/clock.h"
#include "doorkit/platform/console_link.h"
#include "doorkit/platform/transports.h"
#include "support/door_fixture.h"
#include "support/scratch_directory.h"

namespace {

constexpr uid_t kNobody = 65534;

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  return address;
}

int ListeningSocket(const std::string& path, int backlog) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = AddressOf(path);
  EXPECT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(descriptor, backlog), 0);
  return descriptor;
}

// Waits up to `seconds` for a child process; its exit code, or -1 after killing it.
int WaitForChild(pid_t child, int seconds) {
  int status = 0;
  for (int waited = 0; waited < seconds * 100; ++waited) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Serves the door until `done` or `seconds` have passed; whether `done` came true.
bool ServeUntil(const std::function<bool()>& done, int seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    DoorKernel();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

constexpr char kWaitMessage[] = "please wait a moment";
constexpr char kThanks[] = "Thank you for waiting";
constexpr char kAltJ[] = "\x1bj";

class SysopConsole : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    doorkit::InstallClock(doorkit::MakeSystemClock());
    line->set_dropWhenDrained(false);
    scratch_.emplace("sysop-console");
    directory_ = scratch_->path().string();
    path_ = directory_ + "/door1.sock";
  }
  void TearDown() override {
    doorkit::StopListeningForSysopConsole();
    scratch_.reset();
    DoorFixture::TearDown();
  }

  int Connect() const {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path_.c_str());
    EXPECT_EQ(::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return descriptor;
  }
  static std::string Received(int descriptor) {
    std::string out;
    pollfd ready{descriptor, POLLIN, 0};
    while (::poll(&ready, 1, 100) > 0) {
      char buffer[65536];
      const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

  std::optional<testing_support::ScratchDirectory> scratch_;
  std::string directory_;
  std::string path_;
};

// The shell key from an attached console, with the hooks recording what the caller and the
// console's shell had done by then.
class ConsoleShell : public SysopConsole {
 protected:
  void SetUp() override {
    SysopConsole::SetUp();
    events().clear();
    ranPath() = directory_ + "/shell-ran";
    shellPath_ = directory_ + "/shell";
    std::ofstream(shellPath_) << "#!/bin/sh\necho ran >> '" << ranPath() << "'\n";
    ::chmod(shellPath_.c_str(), 0700);
    ::setenv("SHELL", shellPath_.c_str(), 1);
    fixture() = this;
    doorControl.beforeShellHook = [] { events().push_back("before, shell runs " + Runs()); };
    doorControl.afterShellHook = [] {
      const std::string sent = fixture()->line->sent();
      const auto wait = sent.find(kWaitMessage);
      const bool inOrder = wait != std::string::npos && sent.find(kThanks, wait) != std::string::npos;
      events().push_back(std::string("after, ") + (inOrder ? "wait then thanks" : "messages missing") +
                         ", shell runs " + Runs());
    };
  }
  void TearDown() override {
    ::unsetenv("SHELL");
    for (const std::string& file : {shellPath_, ranPath(), screenPath_}) ::unlink(file.c_str());
    SysopConsole::TearDown();
  }

  static std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
  }
  static std::string& ranPath() {
    static std::string path;
    return path;
  }
  static ConsoleShell*& fixture() {
    static ConsoleShell* current;
    return current;
  }
  static std::string Runs() { return std::to_string(Count(FileText(ranPath()), "ran")); }

  // The real console in a child process: its keyboard a pipe (returned), its screen a file.
  int StartConsoleProcess(const char* locale = nullptr) {
    screenPath_ = directory_ + "/screen";
    int keys[2];
    EXPECT_EQ(::pipe(keys), 0);
    console_ = ::fork();
    if (console_ == 0) {
      ::close(keys[1]);
      ::dup2(keys[0], STDIN_FILENO);
      const int screen = ::open(screenPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(screen, STDOUT_FILENO);
      if (locale) ::setenv("LC_ALL", locale, 1);
      ::_exit(doorkit::RunConsoleClient(path_));
    }
    ::close(keys[0]);
    return keys[1];
  }
  std::string Screen() const { return FileText(screenPath_); }

  std::string shellPath_, screenPath_;
  pid_t console_ = -1;
};

TEST_F(SysopConsole, AttachesSeesTheViewTypesAndDetaches) {
  ASSERT_TRUE(doorkit::ListenForSysopConsole(path_));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);

  const int console = Connect();
  DoorKernel();
  ASSERT_NE(doorkit::Kit().console, nullptr);
  EXPECT_EQ(Received(console).rfind("\x1b[0m\x1b[2J", 0), 0U);  // drawn whole on attaching

  ASSERT_EQ(::write(console, "k", 1), 1);
  EXPECT_EQ(DoorGetKey(true), 'k');
  EXPECT_TRUE(doorControl.lastInputLocal);

  ::close(console);
  DoorKernel();
  EXPECT_EQ(doorkit::Kit().console, nullptr);

  // Another attaches later, and is drawn whole again.
  const int again = Connect();
  DoorKernel();
  EXPECT_EQ(Received(again).rfind("\x1b[0m\x1b[2J", 0), 0U);
  ::close(again);
}

TEST_F(SysopConsole, OneDoorPerSocketAndStaleSocketsAreReplaced) {
  ASSERT_TRUE(doorkit::ListenForSysopConsole(path_));
  doorkit::StopListeningForSysopConsole();
  EXPECT_NE(::access(path_.c_str(), F_OK), 0);  // removed at the end

  // A socket left behind by a door that died is taken over.
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path_.c_str());
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);
  EXPECT_TRUE(doorkit::ListenForSysopConsole(path_));
  doorkit::StopListeningForSysopConsole();

  // One that a live door listens on is not.
  const int live = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(live, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(live, 1), 0);
  EXPECT_FALSE(doorkit::ListenForSysopConsole(path_));
  ::close(live);
  ::unlink(path_.c_str());
}

TEST_F(SysopConsole, ASecondDoorOnTheNodeLeavesTheFirstDoorsConsoleAlone) {
  // The first door listens, in a process of its own; the second (this one) starts on its node.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t first = ::fork();
  if (first == 0) {
    if (!doorkit::ListenForSysopConsole(path_)) ::_exit(2);
    [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
    char byte;
    [[maybe_unused]] const ssize_t waited = ::read(done[0], &byte, 1);
    // No connection came: the second door did not knock, which would have read as a console.
    ::_exit(doorkit::AcceptSysopConsole() == nullptr ? 0 : 3);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(doorkit::ListenForSysopConsole(path_));
  ASSERT_EQ(::write(done[1], "d", 1), 1);
  EXPECT_EQ(WaitForChild(first, 5), 0);
  for (const int descriptor : {ready[0], ready[1], done[0], done[1]}) ::close(descriptor);
  ::unlink(path_.c_str());
}

TEST_F(SysopConsole, OnlyTheDoorsOwnUserAttachesAndTheConsoleOnlyTrustsItsOwnUsersDoor) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // The door refuses a console of another user, even through a socket opened to everybody.
  ASSERT_EQ(::chmod(directory_.c_str(), 0777), 0);
  ASSERT_TRUE(doorkit::ListenForSysopConsole(path_));
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  int connected[2];
  ASSERT_EQ(::pipe(connected), 0);
  const pid_t stranger = ::fork();
  if (stranger == 0) {
    if (::setuid(kNobody) != 0) ::_exit(2);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressOf(path_);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
    [[maybe_unused]] const ssize_t typed = ::write(descriptor, "\x1bh", 2);  // Alt+H
    [[maybe_unused]] const ssize_t told = ::write(connected[1], "c", 1);
    char byte;
    ::_exit(::read(descriptor, &byte, 1) <= 0 ? 0 : 4);  // the door closed it unread
  }
  ::close(connected[1]);
  char byte;
  ASSERT_EQ(::read(connected[0], &byte, 1), 1);
  ::close(connected[0]);
  DoorKernel();
  EXPECT_EQ(doorkit::Kit().console, nullptr);
  EXPECT_EQ(WaitForChild(stranger, 5), 0);
  doorkit::StopListeningForSysopConsole();

  // The console will not attach to a socket that another user's program listens on.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t impostor = ::fork();
  if (impostor == 0) {
    ::close(ready[0]);
    if (::setuid(kNobody) != 0) ::_exit(2);
    const int descriptor = ListeningSocket(path_, 1);
    [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
    const int console = ::accept(descriptor, nullptr, nullptr);
    char key;
    ::_exit(console >= 0 && ::read(console, &key, 1) == 0 ? 0 : 4);  // nothing was sent
  }
  ::close(ready[1]);
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  testing::internal::CaptureStderr();
  EXPECT_EQ(doorkit::RunConsoleClient(path_), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("belongs to another user"), std::string::npos);
  EXPECT_EQ(WaitForChild(impostor, 5), 0);
  ::unlink(path_.c_str());
}

TEST_F(SysopConsole, ADoorTooBusyToTakeConnectionsHoldsUpNeitherANewDoorNorTheConsole) {
  // A live door whose queue of connections is full: a new door on the node must not wait for it.
  const int busy = ListeningSocket(path_, 0);
  std::vector<int> queued;
  for (int i = 0; i < 64; ++i) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_un address = AddressOf(path_);
    queued.push_back(descriptor);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
  }
  auto claimed = std::async(std::launch::async, [this] { return doorkit::ListenForSysopConsole(path_); });
  const bool returned = claimed.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the new door waited for the busy one";
  for (const int descriptor : queued) ::close(descriptor);
  ::close(busy);  // frees a waiting probe, if any
  EXPECT_FALSE(claimed.get());  // the socket is the busy door's
  ::unlink(path_.c_str());

  // A console whose door never reads: the sysop's keys that do not fit are dropped, and the
  // console ends when its input does, instead of waiting on the door for ever.
  const int deaf = ListeningSocket(path_, 4);
  char keys[] = "/tmp/sysop-keys-XXXXXX";
  const int file = ::mkstemp(keys);
  const std::string chunk(1 << 16, 'k');
  for (int i = 0; i < 64; ++i) ASSERT_EQ(::write(file, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
  ::lseek(file, 0, SEEK_SET);
  const pid_t console = ::fork();
  if (console == 0) {
    ::dup2(file, STDIN_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::_exit(doorkit::RunConsoleClient(path_));
  }
  EXPECT_EQ(WaitForChild(console, 10), 0) << "the console hung on a door that does not read";
  ::close(file);
  ::unlink(keys);
  ::close(deaf);
  ::unlink(path_.c_str());
}

TEST_F(ConsoleShell, AltJRunsTheShellOnTheConsolesTerminalAndTheDoorsTextNeverAsksForOne) {
  ASSERT_TRUE(doorkit::ListenForSysopConsole(path_));
  const int keys = StartConsoleProcess();
  ASSERT_TRUE(ServeUntil([] { return doorkit::Kit().console != nullptr; }));

  // A caller's text that holds the very bytes of the door's request, shown to both sides.
  const std::string callerText = std::string("\0S", 2) + "Jane\0E" + std::string(1, '\0');
  DoorDisplay(callerText.data(), static_cast<int>(callerText.size()), true);
  DoorPrintf("shown");
  ASSERT_TRUE(ServeUntil([this] { return Screen().find("shown") != std::string::npos; }));
  EXPECT_EQ(Runs(), "0");

  ASSERT_EQ(::write(keys, kAltJ, 2), 2);
  ASSERT_TRUE(ServeUntil([] { return events().size() == 2; })) << "the door never heard the shell end";
  EXPECT_EQ(events(), (std::vector<std::string>{"before, shell runs 0", "after, wait then thanks, shell runs 1"}));
  // Drawn whole on attaching, cleared for the shell, drawn whole after it.
  EXPECT_TRUE(ServeUntil([this] { return Count(Screen(), "\x1b[0m\x1b[2J") == 3; })) << Screen();

  // The console goes on working: a key reaches the program, and Ctrl+] detaches.
  ASSERT_EQ(::write(keys, "k\x1d", 2), 2);
  char key = 0;
  EXPECT_TRUE(ServeUntil([&key] { return (key = DoorGetKey(false)) != 0; }));
  EXPECT_EQ(key, 'k');
  ::close(keys);
  EXPECT_EQ(WaitForChild(console_, 5), 0);
}

TEST_F(ConsoleShell, AUtf8ConsolesCharactersReachTheProgramAsOneCp437KeyEach) {
  ASSERT_TRUE(doorkit::ListenForSysopConsole(path_));
  const int keys = StartConsoleProcess("C.UTF-8");
  ASSERT_TRUE(ServeUntil([] { return doorkit::Kit().console != nullptr; }));
  // Grüße, a sequence cut off by a letter, and one split between two writes.
  for (const std::string typed : {"Gr\xc3\xbc\xc3\x9f" "e\xc3x\xc3", "\xbc"})
    ASSERT_EQ(::write(keys, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::string got;
  EXPECT_TRUE(ServeUntil([&got] {
    if (const char key = DoorGetKey(false)) got.push_back(key);
    return got.size() == 7;
  })) << got;
  EXPECT_EQ(got, "Gr\x81\xe1" "ex\x81");
  ASSERT_EQ(::write(keys, "\x1d", 1), 1);
  ::close(keys);
  EXPECT_EQ(WaitForChild(console_, 5), 0);
}

TEST_F(ConsoleShell, AConsoleThatGoesAwayDuringTheShellEndsTheWait) {
  ASSERT_TRUE(doorkit::ListenForSysopConsole(path_));
  const int console = Connect();
  ASSERT_TRUE(ServeUntil([] { return doorkit::Kit().console != nullptr; }));
  Received(console);
  ASSERT_EQ(::write(console, kAltJ, 2), 2);
  // The console takes the request, then dies without a word.
  std::thread dying([console] {
    std::string seen;
    char buffer[4096];
    ssize_t n = 0;
    while (seen.find(std::string("\0S", 2)) == std::string::npos && (n = ::read(console, buffer, sizeof buffer)) > 0)
      seen.append(buffer, static_cast<std::size_t>(n));
    ::close(console);
  });
  DoorKernel();  // takes Alt+J and returns once the shell is over
  dying.join();
  EXPECT_EQ(events(), (std::vector<std::string>{"before, shell runs 0", "after, wait then thanks, shell runs 0"}));
  EXPECT_EQ(doorkit::Kit().console, nullptr);

  // Without a console a remote door has no sysop terminal: the key is refused.
  events().clear();
  const std::string before = line->sent();
  doorkit::HandleSysopKey(doorkey::Alt('J'));
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(line->sent(), before);
}

}  // namespace
