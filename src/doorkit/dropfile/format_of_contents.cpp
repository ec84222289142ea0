// Which format a drop file's contents show, for a file whose name tells none (a BBS that
// writes DOOR32.SYS as "node1.drop", a sysop who copied DOOR.SYS to "door.txt"). Each text
// format is known by fields that only it has in their places; the binary EXITINFO.BBS by its
// record sizes.
#include <array>

#include "doorkit/dropfile/drop_file.h"
#include "doorkit/dropfile/text_fields.h"

namespace doorkit::dropfile {
namespace {

// The lines of a text drop file, numbered from 1. It holds views into the text given, which must
// outlive it.
class Fields {
 public:
  explicit Fields(std::string_view text) : lines_(SplitLines(text)) {}
  std::size_t Count() const { return lines_.size(); }
  // A line beyond the end reads as empty, which no number or port test accepts, so the checks
  // below need no bounds of their own.
  std::string_view operator[](std::size_t n) const { return n >= 1 && n <= lines_.size() ? Trim(lines_[n - 1]) : ""; }
  // A whole number, a sign allowed, and nothing else.
  bool IsNumber(std::size_t n) const {
    std::string_view field = (*this)[n];
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
    return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
  }
  bool IsNumberIn(std::size_t n, std::int64_t low, std::int64_t high) const {
    if (!IsNumber(n)) return false;
    // LeadingNumber saturates instead of wrapping, so an overlong run of digits falls outside the
    // small ranges asked for here.
    const auto value = LeadingNumber((*this)[n]);
    return value && *value >= low && *value <= high;
  }
  bool IsOneOf(std::size_t n, std::initializer_list<std::string_view> words) const {
    for (std::string_view word : words)
      if (EqualsIgnoringCase((*this)[n], word)) return true;
    return false;
  }
  // "COM1", "COM0:" and the like.
  bool IsComPort(std::size_t n, bool colon) const {
    std::string_view field = (*this)[n];
    if (colon && field.ends_with(':')) field.remove_suffix(1);
    // At least one digit must follow: "COM:" loses its colon, has three characters left and is
    // refused. Without `colon`, "COM1:" fails on the ":" instead.
    if (field.size() < 4 || !EqualsIgnoringCase(field.substr(0, 3), "COM")) return false;
    return field.substr(3).find_first_not_of("0123456789") == std::string_view::npos;
  }

 private:
  std::vector<std::string_view> lines_;
};

bool LooksLikeDoorSys(const Fields& f) { return f.Count() >= 20 && f.IsComPort(1, true) && f.IsNumber(2) && f.IsNumber(4); }

// The numeric fields alone are weak evidence, so the line count is held close to 11 and the comm
// type to 0 to 2.
bool LooksLikeDoor32(const Fields& f) {
  return f.Count() >= 10 && f.Count() <= 12 && f.IsNumberIn(1, 0, 2) && f.IsNumber(2) && f.IsNumber(3) &&
         f.IsNumber(5) && f.IsNumber(8) && f.IsNumber(9) && f.IsNumberIn(10, 0, 4);
}

bool LooksLikeDorinfo(const Fields& f) {
  return f.Count() >= 12 && f.Count() <= 14 && f.IsComPort(4, false) && LeadingNumber(f[5]) && f.IsNumber(10) &&
         f.IsNumber(11) && f.IsNumber(12);
}

bool LooksLikeBbsdev(const Fields& f) {
  return f.Count() >= 19 && f.IsNumber(3) && f.IsNumber(4) && f.IsNumber(5) &&
         f.IsOneOf(12, {"ASCII", "ANSI", "AVATAR", "RIP"});
}

bool LooksLikeChainTxt(const Fields& f) {
  return f.Count() >= 16 && f.IsNumber(1) && f.IsNumber(9) && f.IsNumber(10) && f.IsNumber(11) &&
         f.IsNumberIn(14, 0, 1) && f.IsNumberIn(15, 0, 1) && LeadingNumber(f[16]);
}

bool LooksLikeSfdoors(const Fields& f) {
  return f.Count() >= 11 && f.IsNumber(1) && f.IsNumber(5) && f.IsNumber(6) && f.IsNumber(7) &&
         f.IsOneOf(10, {"TRUE", "FALSE"});
}

bool LooksLikeCallinfo(const Fields& f) {
  return f.Count() >= 6 && f.IsNumber(2) && f.IsNumber(4) && f.IsNumber(5) && f.IsOneOf(6, {"COLOR", "MONO"});
}

// A format and the test that knows it. The first test that accepts wins, so a loose one placed
// early would hide those after it. FormatsKnownByContents walks the same table, so a new entry
// shows up in its message too.
struct Fingerprint {
  DropFormat format;
  bool (*matches)(const Fields&);
};
// The most particular first: BBSDEV.DRP's words, DOOR.SYS's "COMn:" on line 1, then the
// numeric layouts.
constexpr std::array kFingerprints = {
    Fingerprint{DropFormat::kBbsdev, LooksLikeBbsdev},     Fingerprint{DropFormat::kDoorSys, LooksLikeDoorSys},
    Fingerprint{DropFormat::kDorinfo, LooksLikeDorinfo},   Fingerprint{DropFormat::kDoor32, LooksLikeDoor32},
    Fingerprint{DropFormat::kCallinfo, LooksLikeCallinfo}, Fingerprint{DropFormat::kSfdoors, LooksLikeSfdoors},
    Fingerprint{DropFormat::kChainTxt, LooksLikeChainTxt},
};

// Bytes from 0x80 up are allowed, since names may hold CP437 letters. Of the control characters,
// line ends, tab, the DOS end-of-file mark 0x1A and escape pass; a zero byte makes the file
// binary.
bool IsText(std::string_view bytes) {
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != 0x1a && c != 0x1b) return false;
  }
  return true;
}

}  // namespace

std::optional<DropFormat> FormatOfContents(std::string_view bytes) {
  // Binary data is judged by size alone: exactly 903 bytes, or 2363 and more. A file of 1000 bytes
  // matches neither and gives nothing.
  if (!IsText(bytes))
    return bytes.size() == kExitinfoShortSize || bytes.size() >= kExitinfoLongSize
               ? std::optional(DropFormat::kExitinfo)
               : std::nullopt;
  // An empty file counts as text but has no lines, and each test asks for a least number of lines,
  // so nothing matches.
  const Fields fields(bytes);
  for (const Fingerprint& fingerprint : kFingerprints)
    if (fingerprint.matches(fields)) return fingerprint.format;
  return std::nullopt;
}

std::string FormatsKnownByContents() {
  std::string names;
  for (const Fingerprint& fingerprint : kFingerprints) names += std::string(FormatName(fingerprint.format)) + ", ";
  // EXITINFO.BBS is added by hand because it is known by size and has no entry in the table; being
  // last, it also ends the list without a comma.
  return names + std::string(FormatName(DropFormat::kExitinfo));
}

}  // namespace doorkit::dropfile
