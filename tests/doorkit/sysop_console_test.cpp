// A sysop console attaching to a door through its Unix-domain socket.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "doorkit/line/transports.h"
#include "doorkit/platform/posix/sysop_console.h"
#include "doorkit/platform/posix/system_clock.h"
#include "support/door_fixture.h"

namespace {

class SysopConsole : public testing_support::DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    doorkit::InstallClock(doorkit::MakeSystemClock());
    line->set_dropWhenDrained(false);
    char pattern[] = "/tmp/sysop-console-XXXXXX";
    directory_ = ::mkdtemp(pattern);
    path_ = directory_ + "/door1.sock";
  }
  void TearDown() override {
    doorkit::StopListeningForSysopConsole();
    ::rmdir(directory_.c_str());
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

  std::string directory_;
  std::string path_;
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

}  // namespace
