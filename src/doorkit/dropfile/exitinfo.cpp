// EXITINFO.BBS: a binary record, little-endian, with Pascal strings. Its family is told by its
// size: the 903-byte form of the QuickBBS family, or the 2363-byte form of the RemoteAccess
// family (any larger file is read as that one).
#include <cstdint>
#include <cstdio>

#include "doorkit/dropfile/drop_file.h"
#include "doorkit/dropfile/text_fields.h"

namespace doorkit::dropfile {
namespace {

class Record {
 public:
  explicit Record(std::string_view bytes) : bytes_(bytes) {}
  unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  unsigned Word(std::size_t at) const { return Byte(at) | (Byte(at + 1) << 8); }
  int Integer(std::size_t at) const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Word(at))); }
  // A Pascal string of at most `capacity` characters; a length byte beyond it is clamped.
  std::string String(std::size_t at, std::size_t capacity) const {
    std::size_t length = Byte(at);
    if (length > capacity) length = capacity;
    return std::string(Trim(bytes_.substr(at + 1, length)));
  }

 private:
  std::string_view bytes_;
};

}  // namespace

DropFileResult ParseExitinfo(std::string_view bytes) {
  if (bytes.empty()) return {{}, "the file is empty"};
  if (bytes.size() < kExitinfoShortSize) {
    char text[120];
    std::snprintf(text, sizeof text, "the file has %zu bytes; at least %zu were expected", bytes.size(), kExitinfoShortSize);
    return {{}, text};
  }
  const Record r(bytes);
  DropFileInfo d;
  d.baudRate = static_cast<long>(r.Word(0));
  d.callerName = JoinName(r.String(241, 35), "");
  d.location = r.String(277, 25);
  if (bytes.size() >= kExitinfoLongSize) {
    d.callerHandle = JoinName(r.String(507, 35), "");
    d.ansi = (r.Byte(675) & 0x08) != 0;
    d.avatar = (r.Byte(676) & 0x02) != 0 || r.Byte(2275) != 0;
    d.rip = r.Byte(2276) != 0;
    d.securityLevel = static_cast<int>(r.Word(691));
    d.screenRows = static_cast<int>(r.Word(723));
    d.secondsLeft = static_cast<std::int64_t>(r.Word(1293)) * 60;
  } else {
    d.ansi = (r.Byte(360) & 0x08) != 0 || r.Byte(701) != 0;
    d.rip = r.Byte(703) != 0;
    d.securityLevel = static_cast<int>(r.Word(373));
    d.screenRows = r.Integer(389);
    d.secondsLeft = static_cast<std::int64_t>(r.Integer(435)) * 60;
  }
  d.local = d.baudRate == 0;
  return {d, {}};
}

}  // namespace doorkit::dropfile
