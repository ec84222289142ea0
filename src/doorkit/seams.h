#pragma once
// The three seams through which the door kit meets the world: the line to the caller, the
// local console (the sysop's screen and keyboard) and the clock. Each has a real
// implementation in platform/ and an in-memory one for tests (tests/support).
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "doorkit/wait_handle.h"
#include "doorkit/screen/screen.h"

namespace doorkit {

// A terminal's size in characters.
struct WindowSize {
  int columns;
  int rows;
};

// Bytes to and from the caller, as they travel on the line.
class Line {
 public:
  virtual ~Line() = default;
  // Reads what has arrived, without waiting. Returns the number of bytes read (0: none yet).
  // Sets `carrierLost` when the line is gone (end of file, a read error, hang-up, DCD low).
  virtual std::size_t Read(std::span<unsigned char> into, bool& carrierLost) = 0;
  // Takes all bytes for the caller and sends what the line takes now, without waiting; the
  // rest is kept, in order, and goes out with later calls. False when the carrier is lost.
  virtual bool Write(std::string_view bytes) = 0;
  // Bytes taken by Write and not sent yet.
  virtual std::size_t Unsent() const { return 0; }
  // How much of what was sent the system still holds for the caller, unread (a socket's or a
  // pipe's buffer), where the line can tell; 0 otherwise. It may count the system's own
  // overhead: it goes down as the caller reads, and is 0 once the caller has read everything.
  virtual std::size_t SentUnread() const { return 0; }
  // Sends what is kept, as far as the line takes it now; false when the carrier is lost.
  virtual bool SendUnsent() { return true; }
  // What becomes ready when the line takes more output, or kNoWaitHandle.
  virtual WaitHandle OutputHandle() const { return kNoWaitHandle; }
  // Ends the call: socket shut down, DTR dropped, or standard output closed.
  virtual void HangUp() = 0;
  // What becomes ready when input arrives, or kNoWaitHandle.
  virtual WaitHandle InputHandle() const = 0;
  // The caller's window, where the line has learnt it (a telnet client's window size).
  virtual std::optional<WindowSize> CallerWindow() const { return std::nullopt; }
  // The caller's terminal type, where the line has learnt it (a telnet client's); else empty.
  virtual std::string CallerTerminalType() const { return {}; }
};

// The sysop's side: the local terminal or an attached sysop console.
class Console {
 public:
  virtual ~Console() = default;
  // Raw bytes typed on the local keyboard, without waiting (0: none).
  virtual std::size_t ReadKeys(std::span<unsigned char> into) = 0;
  // Bytes for the local terminal (already in the terminal's encoding).
  virtual void Write(std::string_view bytes) = 0;
  virtual WaitHandle InputHandle() const = 0;
  // Whether the console has gone away (a sysop console that detached).
  virtual bool Ended() const { return false; }
  // Whether the kit translates what it writes from CP437 to UTF-8 first.
  virtual bool WantsUtf8() const { return false; }
  // The size of the terminal the view is drawn on; the view is fitted to it. A console that
  // fits the view to its terminal itself (the sysop console's process) says 80 x 25.
  virtual TerminalSize Size() { return {}; }
  // The session ends: the terminal is put back as it was found.
  virtual void Leave() {}
  // A console in a process of its own (the sysop console of a remote caller's door) runs the
  // sysop's shell on its own terminal: StartShell asks it to, and ShellRunning stays true until
  // it reports the shell's end or goes away. Neither waits.
  virtual bool CanRunShell() const { return false; }
  virtual void StartShell() {}
  virtual bool ShellRunning() { return false; }
};

// Calendar time, a monotonic clock and waiting.
class Clock {
 public:
  virtual ~Clock() = default;
  // Calendar time in whole seconds, as the C library's time() gives it.
  virtual std::int64_t Now() = 0;
  // The local calendar date and time of a calendar time.
  virtual std::tm ToLocal(std::int64_t calendarTime) = 0;
  // Milliseconds of a clock that never goes back.
  virtual std::int64_t MonotonicMs() = 0;
  virtual void Sleep(std::int32_t milliseconds) = 0;
  // Waits until one of the handles is ready or `timeoutMs` has passed (-1: no limit).
  virtual void WaitReadable(std::span<const WaitHandle> handles, std::int32_t timeoutMs) = 0;
  // The same, or until `writable` (if not kNoWaitHandle) takes more output.
  virtual void WaitReadableOrWritable(std::span<const WaitHandle> handles, WaitHandle writable, std::int32_t timeoutMs) {
    (void)writable;
    WaitReadable(handles, timeoutMs);
  }
};

}  // namespace doorkit
