#pragma once
// The bytes a line has taken for the caller and not sent yet, in order: the line sends from
// the front as the system takes them, and appends what the door writes meanwhile.
#include <cstddef>
#include <string>
#include <string_view>

namespace doorkit {

class UnsentBytes {
 public:
  void Append(std::string_view bytes);
  // What is still to send, from the oldest byte on.
  std::string_view Front() const { return std::string_view(bytes_).substr(sent_); }
  // `count` bytes from the front have been sent.
  void Consume(std::size_t count);
  void Clear();
  std::size_t size() const { return bytes_.size() - sent_; }
  bool empty() const { return size() == 0; }

 private:
  std::string bytes_;
  std::size_t sent_ = 0;  // bytes at the start of bytes_ already sent
};

}  // namespace doorkit
