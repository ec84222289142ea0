// Any bytes as a caller's telnet stream and as a local keyboard's. The telnet codec must give the
// same data and answers however the stream is split into reads; no decoder may give more keys
// than bytes went in, or keep anything held back once its gap has passed.
//
// The first byte says where the stream is split, the second how far the clock moves between
// bytes (so that some sequences are broken off by the ESC gap and some are not), the third
// whether the caller's terminal and the keyboard send UTF-8, whether a RIPscrip reply is expected and whether the codec
// is the telnet server end (which also learns the caller's window).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "doorkit/input/caller_input_filter.h"
#include "doorkit/input/local_key_decoder.h"
#include "doorkit/input/utf8_key_decoder.h"
#include "doorkit/line/telnet_codec.h"

namespace {

struct Telnet {
  std::string data;
  std::string replies;
  int columns = -1;  // the caller's window, -1 when not learnt
  int rows = -1;
};

Telnet DecodeInReads(std::span<const unsigned char> bytes, std::size_t cut, bool serving) {
  doorkit::TelnetCodec codec;
  Telnet out;
  std::string requests;
  if (serving) codec.StartServing(requests);
  codec.Decode(bytes.first(cut), out.data, out.replies);
  codec.Decode(bytes.subspan(cut), out.data, out.replies);
  if (const auto window = codec.CallerWindow()) {
    out.columns = window->columns;
    out.rows = window->rows;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::span<const unsigned char> bytes(data + 3, size - 3);
  const std::size_t cut = data[0] % (bytes.size() + 1);
  const std::int64_t stepMs = data[1] % 160;
  const bool utf8 = (data[2] & 1) != 0;
  const bool rip = (data[2] & 2) != 0;
  const bool serving = (data[2] & 4) != 0;

  const Telnet whole = DecodeInReads(bytes, 0, serving);
  const Telnet split = DecodeInReads(bytes, cut, serving);
  if (whole.data != split.data || whole.replies != split.replies) std::abort();
  if (whole.columns != split.columns || whole.rows != split.rows) std::abort();
  if (!serving && whole.columns != -1) std::abort();  // only the server end asks for the window
  // No flood of answers: a caller's WILL TTYPE draws DO and the request for the type's name
  // (IAC SB TTYPE SEND IAC SE), so the answers may be twice the requests, and one request more.
  if (whole.data.size() > bytes.size() || whole.replies.size() > 2 * bytes.size() + 6) std::abort();

  doorkit::CallerInputFilter caller;
  doorkit::Utf8KeyDecoder callerText;  // the keys of a caller whose terminal sends UTF-8
  const auto callerKeysOf = [&](const doorkit::KeyBatch& keys) {
    return utf8 ? callerText.Decode(keys).size() : keys.size();
  };
  if (rip) caller.ExpectRipReply();
  std::size_t callerKeys = 0;
  std::int64_t now = 0;
  for (const char c : whole.data) {
    callerKeys += callerKeysOf(caller.Feed(static_cast<unsigned char>(c), now));
    now += stepMs;
  }
  now += 10'000;
  callerKeys += callerKeysOf(caller.Expire(now));
  if (callerKeys > whole.data.size() || caller.MsUntilExpiry(now) != -1) std::abort();

  doorkit::LocalKeyDecoder local;
  local.set_utf8(utf8);
  std::size_t localKeys = 0;
  now = 0;
  for (const unsigned char c : bytes) {
    localKeys += local.Feed(c, now).size();
    now += stepMs;
  }
  now += 10'000;
  localKeys += local.Expire(now).size();
  if (localKeys > bytes.size() || local.MsUntilExpiry(now) != -1) std::abort();
  return 0;
}
