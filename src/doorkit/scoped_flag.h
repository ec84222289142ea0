#pragma once
// A flag of the kit's state that is set for the time of one scope, however the scope is left
// (DoorExit unwinds in tests).
namespace doorkit {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace doorkit
