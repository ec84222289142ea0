#include "doorkit/platform/unsent_bytes.h"

namespace doorkit {

void UnsentBytes::Append(std::string_view bytes) { bytes_.append(bytes); }

void UnsentBytes::Consume(std::size_t count) {
  sent_ += count < size() ? count : size();
  // What was sent is dropped at once when nothing is left, else once it is the larger part,
  // so that a slow caller's queue is neither copied at every send nor kept whole.
  if (empty()) Clear();
  else if (sent_ > 65536 && sent_ * 2 > bytes_.size()) {
    bytes_.erase(0, sent_);
    sent_ = 0;
  }
}

void UnsentBytes::Clear() {
  bytes_.clear();
  sent_ = 0;
}

}  // namespace doorkit
