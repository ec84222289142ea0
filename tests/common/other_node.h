#pragma once
// Another node of the BBS for tests: a child process that runs a piece of the test and can
// signal the test and wait for it.
#include <functional>

namespace common_testing {

class OtherNode {
 public:
  // Starts `body` in a child process, which ends when body returns.
  explicit OtherNode(std::function<void(OtherNode&)> body);
  ~OtherNode();  // lets the child go on and waits for its end
  OtherNode(const OtherNode&) = delete;
  OtherNode& operator=(const OtherNode&) = delete;

  // In the child: tells the test that it has got so far; waits until the test lets it go on.
  void Signal();
  void AwaitGo();

  // In the test: waits for the child's Signal (false if it ended first); lets it go on.
  bool AwaitSignal();
  void Go();
  // Lets the child go on and waits for its end; true when it ended normally.
  bool Finish();

 private:
  int toTest_[2] = {-1, -1};
  int toChild_[2] = {-1, -1};
  int pid_ = -1;
};

// Real milliseconds of sleep, in the child, outside the kit's clock.
void SleepMs(int milliseconds);

}  // namespace common_testing
