#include "doorkit/platform/console_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "doorkit/cp437.h"
#include "doorkit/emu/emulator.h"
#include "doorkit/input/utf8_key_decoder.h"
#include "doorkit/platform/console_messages.h"
#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/posix_lines.h"
#include "doorkit/platform/posix/terminal_screen.h"
#include "doorkit/platform/sysop_shell.h"
#include "doorkit/render/terminal_view.h"

namespace doorkit {
namespace {

constexpr unsigned char kDetachKey = 0x1D;  // Ctrl+]

// The door must run as the sysop's own user: a socket that someone else put in the directory
// would otherwise read the sysop's keys.
bool PeerIsSameUser(int descriptor) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return -1;
  if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

// Sends the sysop's keys without ever waiting: keys that a door too busy to read them has no
// room for are dropped, so that the console always stays free to detach.
void SendKeys(int door, std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = ::send(door, keys.data(), keys.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) keys.remove_prefix(static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else return;
  }
}

// The sysop's terminal in raw mode while attached, put back as it was on the way out and for
// the time of a shell.
class RawTerminal {
 public:
  RawTerminal() : active_(::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0) { MakeRaw(); }
  ~RawTerminal() { Restore(); }

  void MakeRaw() {
    if (!active_) return;
    termios raw = saved_;
    ::cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  void Restore() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  bool active_;
};

// The door asks for the sysop's shell: it runs on this terminal, in the mode the terminal had
// before the console attached; the door hears when it has ended and then draws its view whole.
void RunShellForDoor(int door, RawTerminal& terminal) {
  terminal.Restore();
  RunShellProcess();
  terminal.MakeRaw();
  SendKeys(door, console_messages::Message(console_messages::kShellEnded));
}

}  // namespace

int RunConsoleClient(const std::string& path) {
  const int door = Connect(path);
  if (door < 0) {
    WriteAll(STDERR_FILENO, "No door is running here for that node (" + path + ": " + std::strerror(errno) + ")\n", false);
    return 1;
  }
  if (!PeerIsSameUser(door)) {
    ::close(door);
    WriteAll(STDERR_FILENO, path + " belongs to another user: not attached\n", false);
    return 1;
  }
  {
    RawTerminal terminal;
    // The view as the door draws it (80 x 25), fitted to this terminal, on its alternate screen.
    WriteAll(STDOUT_FILENO, kEnterViewScreen, false);
    std::string typed;
    const bool utf8 = LocaleIsUtf8() || AskTerminalForUtf8(STDIN_FILENO, STDOUT_FILENO, typed);
    Screen view;
    Emulator viewEmulator(view);
    TerminalView shown;
    const auto show = [&] {
      shown.Resize(TerminalSizeOf(STDOUT_FILENO));
      const std::string bytes = shown.Draw(view);
      WriteAll(STDOUT_FILENO, utf8 ? cp437::ToUtf8(bytes) : bytes, false);
    };
    console_messages::MessageReader fromDoor;
    Utf8KeyDecoder typedText;
    pollfd sides[3] = {{door, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, {ResizeHandle(), POLLIN, 0}};
    char buffer[4096];
    for (bool attached = true; attached;) {
      if (::poll(sides, 3, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (sides[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::read(door, buffer, sizeof buffer);
        if (n <= 0) break;  // the door has ended
        std::string_view received(buffer, static_cast<std::size_t>(n));
        for (bool more = true; more;) {
          std::string drawn;
          const auto message = fromDoor.Next(received, drawn);
          viewEmulator.Feed(drawn);
          show();
          if (message == console_messages::kRunShell) {
            RunShellForDoor(door, terminal);
            shown.Forget();  // the shell wrote on the terminal
          }
          more = message.has_value();
        }
      }
      if (sides[2].revents & POLLIN) {
        TakeResize();
        show();
      }
      if (sides[1].revents & (POLLIN | POLLHUP)) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        // The door takes CP437 keys: a UTF-8 terminal's characters are sent as those.
        std::string typedKeys;
        for (ssize_t k = 0; k < n; ++k) {
          const auto c = static_cast<unsigned char>(buffer[k]);
          if (!utf8) typedKeys.push_back(static_cast<char>(c));
          else if (const auto character = typedText.Feed(c)) typedKeys.push_back(static_cast<char>(*character));
        }
        const std::string_view keys(typedKeys);
        const auto detach = keys.find(static_cast<char>(kDetachKey));
        SendKeys(door, console_messages::WithoutIntroducers(keys.substr(0, detach)));  // NUL is no key
        attached = detach == std::string_view::npos;
      }
    }
    WriteAll(STDOUT_FILENO, kLeaveViewScreen, false);
  }
  ::close(door);
  WriteAll(STDOUT_FILENO, "Sysop console detached.\n", false);  // the terminal is cooked again
  return 0;
}

}  // namespace doorkit
