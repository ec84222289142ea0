// The caller's socket, inherited from the BBS: WinSock, made non-blocking by its event, which
// the kit's wait watches for data and for the caller's hang-up.
#include <atomic>

#include "doorkit/platform/end_requests.h"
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
    WSANETWORKEVENTS events{};
    ::WSAEnumNetworkEvents(socket_, event_, &events);  // resets the event; FD_READ comes again while data waits
    const int n = ::recv(socket_, reinterpret_cast<char*>(into.data()), static_cast<int>(into.size()), 0);
    if (n > 0) return static_cast<std::size_t>(n);
    carrierLost = n == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK;
    return 0;
  }

  // Writes every byte, waiting while the socket is full, and gives up when the session is
  // asked to end meanwhile: a caller who no longer reads would keep the door waiting for good.
  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (socket_ == INVALID_SOCKET || PendingEndRequest() != EndRequest::kNone) return false;
      const int n = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (::WSAGetLastError() != WSAEWOULDBLOCK) return false;
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(socket_, &writable);
      timeval pause{0, 100'000};
      ::select(0, nullptr, &writable, nullptr, &pause);
    }
    return true;
  }

  void HangUp() override {
    if (socket_ == INVALID_SOCKET) return;
    ::shutdown(socket_, SD_BOTH);
    Close();
  }

  WaitHandle InputHandle() const override {
    return socket_ == INVALID_SOCKET ? kNoWaitHandle : reinterpret_cast<WaitHandle>(event_);
  }

 private:
  void Close() {
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
    if (event_ != WSA_INVALID_EVENT) ::WSACloseEvent(event_);
    event_ = WSA_INVALID_EVENT;
  }

  SOCKET socket_;
  WSAEVENT event_;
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
  if (::WSAEventSelect(socket, event, FD_READ | FD_CLOSE) != 0) {
    ::WSACloseEvent(event);
    return nullptr;
  }
  return std::make_unique<SocketLine>(socket, event);
}

}  // namespace doorkit
