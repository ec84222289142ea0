// The caller's socket, inherited from the BBS: WinSock, made non-blocking by its event. The
// event is set when input arrives, when the socket takes output again after it refused some,
// and at the caller's hang-up; the kit's waits watch it for all three.
#include "doorkit/platform/unsent_bytes.h"
#include "doorkit/platform/windows/windows_lines.h"

namespace doorkit {
namespace {

class SocketLine final : public Line {
 public:
  SocketLine(SOCKET socket, WSAEVENT event) : socket_(socket), event_(event) {}
  ~SocketLine() override { Close(); }

  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    carrierLost = socket_ == INVALID_SOCKET;
    if (carrierLost) return 0;
    TakeEvents(FD_WRITE);  // FD_READ comes again after recv while data waits
    const int n = ::recv(socket_, reinterpret_cast<char*>(into.data()), static_cast<int>(into.size()), 0);
    if (n > 0) return static_cast<std::size_t>(n);
    carrierLost = n == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK;
    return 0;
  }

  // Output never waits: what the socket does not take now stays in the line's queue, and goes
  // when the event tells of room, so that a caller who stops reading cannot keep the door from
  // its time limit, its inactivity limit or the sysop's keys.
  bool Write(std::string_view bytes) override {
    if (socket_ == INVALID_SOCKET || gone_) return false;
    unsent_.Append(bytes);
    return SendUnsent();
  }

  bool SendUnsent() override {
    if (socket_ == INVALID_SOCKET || gone_) return false;
    if (unsent_.empty()) return true;
    TakeEvents(FD_READ | FD_CLOSE);  // before send, so that the FD_WRITE a refusal brings is not lost
    while (!unsent_.empty()) {
      const std::string_view front = unsent_.Front();
      const int n = ::send(socket_, front.data(), static_cast<int>(front.size()), 0);
      if (n > 0) {
        unsent_.Consume(static_cast<std::size_t>(n));
        continue;
      }
      if (::WSAGetLastError() == WSAEWOULDBLOCK) break;  // FD_WRITE sets the event once there is room
      gone_ = true;
      return false;
    }
    return true;
  }

  std::size_t Unsent() const override { return socket_ == INVALID_SOCKET ? 0 : unsent_.size(); }
  // WinSock has no portable query of what its send buffer still holds (SIO_TCP_INFO, where
  // there is one, tells only the bytes in flight, not those queued behind them), so the line
  // counts its own queue: a caller who reads nothing is seen once the system's buffers are full.
  std::size_t SentUnread() const override { return Unsent(); }
  WaitHandle OutputHandle() const override { return InputHandle(); }

  void HangUp() override {
    if (socket_ == INVALID_SOCKET) return;
    ::shutdown(socket_, SD_BOTH);
    Close();
  }

  WaitHandle InputHandle() const override {
    return socket_ == INVALID_SOCKET ? kNoWaitHandle : reinterpret_cast<WaitHandle>(event_);
  }

 private:
  // Takes the socket's recorded network events, which resets its event. Reading and sending
  // each take them; when one takes an event that is the other's (input that came while output
  // was sent, room that came while input was read), the event is set again, so that the next
  // wait wakes for it. Each is recorded once until recv or a refused send asks for it again,
  // so this never keeps a wait from sleeping.
  void TakeEvents(long othersEvents) {
    WSANETWORKEVENTS events{};
    if (::WSAEnumNetworkEvents(socket_, event_, &events) != 0) return;
    long others = events.lNetworkEvents & othersEvents;
    if (unsent_.empty()) others &= ~FD_WRITE;  // room matters only while output waits
    if (others != 0) ::WSASetEvent(event_);
  }

  void Close() {
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
    if (event_ != WSA_INVALID_EVENT) ::WSACloseEvent(event_);
    event_ = WSA_INVALID_EVENT;
    unsent_.Clear();
  }

  SOCKET socket_;
  WSAEVENT event_;
  UnsentBytes unsent_;
  bool gone_ = false;  // the socket refused output for good
};

}  // namespace

namespace {

bool KnownAsSocket(SOCKET handle) {
  int type = 0;
  int length = sizeof type;
  return ::getsockopt(handle, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
}

// Wine passes a socket handle on to a child process, but its WinSock knows the handle as a
// socket only once it is taken in through WSASocket with Wine's record of a duplicated socket
// (the handle in dwServiceFlags3, marked by dwServiceFlags4). On Windows itself the call fails
// and changes nothing: there an inherited socket is known as it is.
void AdoptInheritedSocket(SOCKET handle) {
  constexpr DWORD kWineDuplicateMark = 0xff00ff00;
  WSAPROTOCOL_INFOW record{};
  record.dwServiceFlags4 = kWineDuplicateMark;
  record.dwServiceFlags3 = static_cast<DWORD>(handle);
  ::WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &record, 0, WSA_FLAG_OVERLAPPED);
}

}  // namespace

bool IsSocketHandle(SOCKET handle) {
  if (!win32::StartSockets()) return false;
  if (KnownAsSocket(handle)) return true;
  if (::WSAGetLastError() != WSAENOTSOCK) return false;
  AdoptInheritedSocket(handle);
  return KnownAsSocket(handle);
}

std::unique_ptr<Line> MakeSocketLine(SOCKET socket) {
  const WSAEVENT event = ::WSACreateEvent();
  if (event == WSA_INVALID_EVENT) return nullptr;
  if (::WSAEventSelect(socket, event, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
    ::WSACloseEvent(event);
    return nullptr;
  }
  return std::make_unique<SocketLine>(socket, event);
}

}  // namespace doorkit
