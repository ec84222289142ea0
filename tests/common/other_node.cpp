#include "other_node.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace common_testing {

OtherNode::OtherNode(std::function<void(OtherNode&)> body) {
  if (::pipe(toTest_) != 0 || ::pipe(toChild_) != 0) std::abort();
  pid_ = ::fork();
  if (pid_ < 0) std::abort();
  if (pid_ == 0) {
    ::close(toTest_[0]);
    ::close(toChild_[1]);
    // A session that ends inside the body (DoorExit unwinds in tests) ends the child, which
    // must never go on to run the rest of the test as a second copy.
    try {
      body(*this);
    } catch (...) {
      ::_exit(5);
    }
    ::_exit(0);
  }
  ::close(toTest_[1]);
  ::close(toChild_[0]);
}

OtherNode::~OtherNode() { Finish(); }

void OtherNode::Signal() {
  const char byte = 1;
  if (::write(toTest_[1], &byte, 1) != 1) ::_exit(2);
}

void OtherNode::AwaitGo() {
  char byte = 0;
  (void)::read(toChild_[0], &byte, 1);  // a closed pipe means go as well
}

bool OtherNode::AwaitSignal() {
  char byte = 0;
  return ::read(toTest_[0], &byte, 1) == 1;
}

void OtherNode::Go() {
  if (toChild_[1] >= 0) ::close(toChild_[1]);
  toChild_[1] = -1;
}

bool OtherNode::Finish() {
  Go();
  if (pid_ <= 0) return false;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  ::close(toTest_[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SleepMs(int milliseconds) {
  timespec ts{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  ::nanosleep(&ts, nullptr);
}

}  // namespace common_testing
