// The caller on a COM port the BBS opened and passed on: 8N1 with RTS/CTS flow control, the
// carrier on DCD. Reads and writes run on threads of their own (a write waits while the modem
// holds CTS low), so the door never waits on the port; every operation is overlapped, so that
// they work on a handle the BBS opened either way.
#include "doorkit/platform/windows/threaded_line.h"
#include "doorkit/platform/windows/windows_lines.h"

namespace doorkit {
namespace {

bool CarrierDetected(HANDLE port) {
  DWORD status = 0;
  if (!::GetCommModemStatus(port, &status)) return true;  // no modem lines: always carrier
  return (status & MS_RLSD_ON) != 0;
}

// One overlapped read or write, waited for.
bool Transfer(HANDLE port, bool write, void* bytes, DWORD size, DWORD& done) {
  OVERLAPPED overlapped{};
  overlapped.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const BOOL started = write ? ::WriteFile(port, bytes, size, &done, &overlapped)
                             : ::ReadFile(port, bytes, size, &done, &overlapped);
  bool ok = started != 0;
  if (!started && ::GetLastError() == ERROR_IO_PENDING) ok = ::GetOverlappedResult(port, &overlapped, &done, TRUE) != 0;
  ::CloseHandle(overlapped.hEvent);
  return ok;
}

class SerialLine final : public ThreadedLine {
 public:
  explicit SerialLine(HANDLE port)
      : ThreadedLine(
            [port](std::span<unsigned char> into, bool& lost) -> std::size_t {
              DWORD n = 0;
              if (!Transfer(port, false, into.data(), static_cast<DWORD>(into.size()), n) || !CarrierDetected(port))
                lost = true;
              return n;
            },
            [port](std::string_view bytes, bool& lost) -> std::size_t {
              DWORD n = 0;
              if (!CarrierDetected(port) ||
                  !Transfer(port, true, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), n))
                lost = true;
              return n;
            }),
        port_(port) {}

 private:
  // Drops DTR long enough for the modem to hang up.
  void EndCall() override {
    if (::EscapeCommFunction(port_, CLRDTR)) ::Sleep(500);
  }

  HANDLE port_;
};

}  // namespace

std::unique_ptr<Line> MakeSerialLine(HANDLE port, long baudRate, std::string& error) {
  DCB settings{};
  settings.DCBlength = sizeof settings;
  if (!::GetCommState(port, &settings)) {
    error = "the handle is no COM port: " + win32::ErrorText(::GetLastError());
    return nullptr;
  }
  if (baudRate > 0) settings.BaudRate = static_cast<DWORD>(baudRate);
  settings.fBinary = TRUE;
  settings.ByteSize = 8;
  settings.Parity = NOPARITY;
  settings.StopBits = ONESTOPBIT;
  settings.fParity = FALSE;
  settings.fOutxCtsFlow = TRUE;
  settings.fRtsControl = RTS_CONTROL_HANDSHAKE;
  settings.fOutxDsrFlow = FALSE;
  settings.fDtrControl = DTR_CONTROL_ENABLE;
  settings.fOutX = settings.fInX = FALSE;
  settings.fAbortOnError = FALSE;
  if (!::SetCommState(port, &settings)) {
    error = "cannot set up the COM port: " + win32::ErrorText(::GetLastError());
    return nullptr;
  }
  // A read returns what has arrived as soon as a byte is there, or after a tenth of a second
  // with nothing, so that the reading thread looks at the carrier that often. A write returns
  // after a second with what went, so that the writing thread looks at it too while CTS is low.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 100;
  timeouts.WriteTotalTimeoutConstant = 1000;
  ::SetCommTimeouts(port, &timeouts);
  return std::make_unique<SerialLine>(port);
}

}  // namespace doorkit
