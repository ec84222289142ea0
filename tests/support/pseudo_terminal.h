#pragma once
// A pseudo-terminal for tests of the transports: the door works on the slave side, the test
// plays the terminal (or the BBS) on the master side.
#include <functional>
#include <string>
#include <string_view>

namespace testing_support {

class PseudoTerminal {
 public:
  PseudoTerminal();  // fails the current test when no pseudo-terminal can be had
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slaveName() const { return slaveName_; }

  void Type(std::string_view bytes) const;  // as keys typed on the terminal
  // What the door wrote, gathered until `bytes` bytes came or `timeoutMs` passed with none.
  std::string Read(std::size_t bytes, int timeoutMs = 2000) const;
  // The slave's settings now: local flags (ICANON, ECHO, ISIG ...).
  unsigned long LocalFlags() const;
  void CloseSlave();
  void CloseMaster();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slaveName_;
};

// Runs `body` in a forked child and returns its exit status (the errorlevel it ended with),
// or 128 + the signal that killed it.
int ExitStatusOfChild(const std::function<void()>& body);

}  // namespace testing_support
