#include "doorkit/line/telnet_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "doorkit/line/telnet_codec.h"

namespace doorkit {
namespace {

class TelnetLine final : public Line {
 public:
  TelnetLine(std::unique_ptr<Line> raw, bool server) : raw_(std::move(raw)) {
    if (!server) return;
    std::string requests;
    codec_.StartServing(requests);
    raw_->Write(requests);  // a caller already gone shows at the first read
  }

  // Reads until some data is left after the commands are taken out, but a bounded number of
  // times, so that a flood of commands alone cannot keep the door from its waits.
  std::size_t Read(std::span<unsigned char> into, bool& carrierLost) override {
    constexpr int kReadsForData = 16;
    std::array<unsigned char, 512> chunk{};
    const std::span<unsigned char> piece(chunk.data(), std::min(chunk.size(), into.size()));
    for (int reads = 0; reads < kReadsForData; ++reads) {
      const std::size_t count = raw_->Read(piece, carrierLost);
      if (carrierLost || count == 0) return 0;
      data_.clear();
      replies_.clear();
      codec_.Decode(piece.first(count), data_, replies_);
      if (!replies_.empty() && !raw_->Write(replies_)) {
        carrierLost = true;
        return 0;
      }
      if (!data_.empty()) {
        std::copy(data_.begin(), data_.end(), into.begin());
        return data_.size();
      }
    }
    return 0;
  }

  bool Write(std::string_view bytes) override {
    escaped_.clear();
    TelnetCodec::Encode(bytes, escaped_);
    return raw_->Write(escaped_);
  }

  std::size_t Unsent() const override { return raw_->Unsent(); }
  std::size_t SentUnread() const override { return raw_->SentUnread(); }
  bool SendUnsent() override { return raw_->SendUnsent(); }
  WaitHandle OutputHandle() const override { return raw_->OutputHandle(); }
  void HangUp() override { raw_->HangUp(); }
  WaitHandle InputHandle() const override { return raw_->InputHandle(); }
  std::optional<WindowSize> CallerWindow() const override { return codec_.CallerWindow(); }
  std::string CallerTerminalType() const override { return codec_.CallerTerminalType(); }

 private:
  std::unique_ptr<Line> raw_;
  TelnetCodec codec_;
  std::string data_;
  std::string replies_;
  std::string escaped_;
};

}  // namespace

std::unique_ptr<Line> WithTelnet(std::unique_ptr<Line> raw, bool server) {
  return std::make_unique<TelnetLine>(std::move(raw), server);
}

}  // namespace doorkit
