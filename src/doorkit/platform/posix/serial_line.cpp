// The caller's line on a serial device: 8N1, hardware flow control, carrier on DCD.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "doorkit/platform/posix/descriptor_io.h"
#include "doorkit/platform/posix/posix_lines.h"

namespace doorkit {
namespace {

// A speed_t is a code that need not equal the bits per second it selects, so the rate is looked up
// here.
struct Rate {
  long bitsPerSecond;
  speed_t speed;
};
constexpr Rate kRates[] = {
    {300, B300},     {1200, B1200},   {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200}, {230400, B230400},
};

// Owns the descriptor; -1 means closed, after which reads report carrier loss, writes fail and the
// unsent counts are 0.
class SerialLine final : public Line {
 public:
  SerialLine(int descriptor, const termios& original) : descriptor_(descriptor), original_(original) {
    out_.Attach(descriptor_);
  }
  ~SerialLine() override { Close(); }

  // DCD is checked before reading, so bytes still waiting in the device are not delivered once
  // carrier has dropped.
  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    carrierLost = descriptor_ < 0 || !CarrierDetected();
    if (carrierLost) return 0;
    std::size_t count = 0;
    carrierLost = ReadAvailable(descriptor_, into, count) == IoResult::kLost;
    return count;
  }

  bool Write(std::string_view bytes) override {
    return descriptor_ >= 0 && CarrierDetected() && out_.Send(bytes);
  }
  std::size_t Unsent() const override { return descriptor_ < 0 ? 0 : out_.size(); }
  std::size_t SentUnread() const override { return descriptor_ < 0 ? 0 : out_.SentUnread(); }
  bool SendUnsent() override { return descriptor_ >= 0 && CarrierDetected() && out_.SendQueued(); }
  WaitHandle OutputHandle() const override { return descriptor_ < 0 ? kNoWaitHandle : descriptor_; }

  // Drops DTR long enough for the modem to hang up, then lets the device go.
  void HangUp() override {
    if (descriptor_ < 0) return;
    int dtr = TIOCM_DTR;
    if (::ioctl(descriptor_, TIOCMBIC, &dtr) == 0) {
      timespec pause{0, 500'000'000L};
      // nanosleep puts the time left back into pause, so a signal after 200 ms leaves 300 ms to
      // sleep instead of starting the half second again.
      while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
      }
    }
    Close();
  }

  WaitHandle InputHandle() const override { return descriptor_; }

 private:
  // DCD, where the device reports modem lines; a device without them always has carrier.
  bool CarrierDetected() const {
    int lines = 0;
    if (::ioctl(descriptor_, TIOCMGET, &lines) != 0) return true;
    return (lines & TIOCM_CD) != 0;
  }

  // Runs from both HangUp and the destructor; the -1 set at the end makes the second call do
  // nothing, so a reused descriptor number is not closed.
  void Close() {
    if (descriptor_ < 0) return;
    out_.Detach();
    ::tcsetattr(descriptor_, TCSADRAIN, &original_);
    ::close(descriptor_);
    descriptor_ = -1;
  }

  int descriptor_;
  termios original_;
  OutputQueue out_;
};

}  // namespace

std::unique_ptr<Line> MakeSerialLine(const std::string& device, long baudRate, std::string& error) {
  // Without O_NONBLOCK the open could wait for carrier; O_NOCTTY keeps the device from becoming
  // the door's controlling terminal.
  const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot open " + device + ": " + std::strerror(errno);
    return nullptr;
  }
  termios original{};
  // Serves as the test for a terminal device and also saves the settings that Close puts back.
  if (::tcgetattr(descriptor, &original) != 0) {
    error = device + " is not a serial device";
    ::close(descriptor);
    return nullptr;
  }
  termios settings = original;
  ::cfmakeraw(&settings);
  // No HUPCL: the call goes on after the door when it ends without hanging up.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CLOCAL | HUPCL);
  settings.c_cflag |= CS8 | CREAD | CRTSCTS;
  // With VMIN 1 a non-blocking read of an idle line fails with EAGAIN; with 0 it could return 0
  // bytes, which looks like end of file.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  // Zero or a negative rate keeps the speed the device already has.
  if (baudRate > 0) {
    bool known = false;
    for (const Rate& rate : kRates) {
      if (rate.bitsPerSecond != baudRate) continue;
      ::cfsetispeed(&settings, rate.speed);
      ::cfsetospeed(&settings, rate.speed);
      known = true;
    }
    // Not a failure: for 14400, which kRates lacks, the line is still made and error holds a
    // warning, so callers must test the returned pointer, not the text.
    if (!known) error = "rate " + std::to_string(baudRate) + " not supported; the device keeps its own";
  }
  if (::tcsetattr(descriptor, TCSANOW, &settings) != 0) {
    error = "cannot set up " + device + ": " + std::strerror(errno);
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<SerialLine>(descriptor, original);
}

}  // namespace doorkit
