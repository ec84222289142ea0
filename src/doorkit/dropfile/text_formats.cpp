// The text drop files, read line by line by index. Missing optional lines are absent fields;
// a file too short for the fields the door needs is refused.
#include <string>

#include "doorkit/dropfile/drop_file.h"
#include "doorkit/dropfile/text_fields.h"

namespace doorkit::dropfile {

// Reads EXITINFO.BBS (exitinfo.cpp).
DropFileResult ParseExitinfo(std::string_view bytes);

namespace {

constexpr std::size_t kLongestLine = 512;
constexpr std::int64_t kMinutesAboveWhichSeconds = 1440;  // a day: larger "minutes" are seconds

std::string Number(std::size_t n) { return std::to_string(n); }

// The lines of a text drop file, or why it is not one.
struct TextLines {
  // Views into the caller's bytes, which must outlive them. An empty `error` is what marks
  // success.
  std::vector<std::string_view> lines;
  std::string error;
};

// The end-of-file marks come off first, since 0x1A is below 0x20 and the control-byte check would
// refuse the file. One that is not at the end still causes a refusal.
TextLines ReadTextLines(std::string_view bytes, std::size_t fewestLines) {
  while (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);  // DOS end-of-file mark
  if (Trim(bytes).empty()) return {{}, "the file is empty"};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // ESC is let through with the line ends and the tab. Bytes from 0x80 up pass too, so accented
    // CP437 names are accepted.
    if (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != 0x1b)
      return {{}, "the file holds binary data (byte " + Number(c) + " at offset " + Number(i) + "), not text"};
  }
  TextLines text{SplitLines(bytes), {}};
  for (std::size_t i = 0; i < text.lines.size(); ++i)
    if (text.lines[i].size() > kLongestLine)
      return {{}, "line " + Number(i + 1) + " is longer than " + Number(kLongestLine) + " characters"};
  // Blank lines count towards the minimum, so a field may be unknown but its line must be there:
  // 19 lines are refused where 20 are needed, even if the last would be blank.
  if (text.lines.size() < fewestLines)
    return {{}, "the file ends after line " + Number(text.lines.size()) + "; at least " + Number(fewestLines) +
                    " lines were expected"};
  return text;
}

// Line `n` (from 1), or empty when the file has no such line.
class Lines {
 public:
  explicit Lines(const std::vector<std::string_view>& lines) : lines_(lines) {}
  // An index of 0 or past the end gives an empty view, so the parsers can ask for optional lines
  // without checking the length. A blank line looks the same as an absent one here; Has() tells
  // them apart.
  std::string_view operator[](std::size_t n) const { return n >= 1 && n <= lines_.size() ? Trim(lines_[n - 1]) : ""; }
  bool Has(std::size_t n) const { return n >= 1 && n <= lines_.size(); }
  std::optional<int> Int(std::size_t n) const { return Narrow(LeadingNumber((*this)[n])); }
  std::optional<std::int64_t> Long(std::size_t n) const { return LeadingNumber((*this)[n]); }

  // Holds the value within ±1000000000 so that the cast to int cannot overflow: 5000000000 becomes
  // 1000000000. No number stays no number.
  static std::optional<int> Narrow(std::optional<std::int64_t> v) {
    if (!v) return std::nullopt;
    constexpr std::int64_t kLimit = 1000000000;
    return static_cast<int>(*v > kLimit ? kLimit : (*v < -kLimit ? -kLimit : *v));
  }

 private:
  // A reference, not a copy: the vector must outlive this object. ParseDropFile keeps it in a
  // local until the parser has returned.
  const std::vector<std::string_view>& lines_;
};

// Negative rates become 0, which most of the parsers read as a local session. The upper limit fits
// a 32-bit long.
std::optional<long> Baud(std::optional<std::int64_t> v) {
  if (!v) return std::nullopt;
  return static_cast<long>(*v < 0 ? 0 : (*v > 100000000 ? 100000000 : *v));
}

// Minutes as most writers give them, seconds where a writer's value is too large for minutes.
std::optional<std::int64_t> MinutesOrSeconds(std::optional<std::int64_t> value) {
  if (!value) return std::nullopt;
  // 1440 is still minutes and gives 86400 seconds; 1441 is taken as 1441 seconds.
  return *value > kMinutesAboveWhichSeconds ? *value : SaturatingProduct(*value, 60);
}

bool Equals(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

DropFileResult Dorinfo(const Lines& l) {
  DropFileInfo d;
  d.bbsName = l[1];
  d.sysopName = JoinName(l[2], l[3]);
  d.comPort = Lines::Narrow(FirstNumber(l[4]));
  d.baudRate = Baud(FirstNumber(l[5]));
  d.callerName = JoinName(l[7], l[8]);
  d.location = l[9];
  d.ansi = l.Int(10).value_or(0) > 0;
  d.securityLevel = l.Int(11);
  d.secondsLeft = MinutesOrSeconds(l.Long(12));
  // A port or rate without a number is empty, and an empty optional does not equal 0, so only a
  // written 0 (as in "COM0:") makes the session local.
  d.local = d.comPort == 0 || d.baudRate == 0;
  return {d, {}};
}

DropFileResult DoorSys(const Lines& l) {
  DropFileInfo d;
  d.comPort = Lines::Narrow(FirstNumber(l[1]));
  d.baudRate = Baud(FirstNumber(l[2]));
  d.node = l.Int(4);
  d.callerName = JoinName(l[10], "");
  d.location = l[11];
  d.securityLevel = l.Int(15);
  // Seconds on line 18; a writer that caps them at 32767 may give more minutes on line 19.
  const auto seconds = l.Long(18);
  const auto minutes = l.Long(19);
  d.secondsLeft = seconds;
  if (minutes && (!seconds || (*seconds >= 32767 && SaturatingProduct(*minutes, 60) > *seconds)))
    d.secondsLeft = SaturatingProduct(*minutes, 60);
  const std::string_view graphics = l[20];
  d.ansi = Equals(graphics, "GR") || Equals(graphics, "RIP");
  d.rip = Equals(graphics, "RIP");
  d.screenRows = l.Int(21);
  d.sysopName = l[35];
  d.callerHandle = JoinName(l[36], "");
  d.local = d.comPort == 0 || d.baudRate == 0;
  return {d, {}};
}

DropFileResult Door32(const Lines& l) {
  DropFileInfo d;
  d.commType = l.Int(1);
  d.commHandle = l.Int(2);
  d.baudRate = Baud(l.Long(3));
  d.callerName = JoinName(l[6], "");
  d.callerHandle = JoinName(l[7], "");
  d.securityLevel = l.Int(8);
  d.secondsLeft = MinutesOrSeconds(l.Long(9));
  const int emulation = l.Int(10).value_or(0);
  d.ansi = emulation >= 1;
  d.avatar = emulation == 2;
  d.rip = emulation == 3;
  d.node = l.Int(11);
  // Type 0 with a handle of 0 or more is how several BBSes hand over standard input and output.
  d.local = d.commType == 0 && d.commHandle.value_or(-1) < 0;
  return {d, {}};
}

DropFileResult ChainTxt(const Lines& l) {
  DropFileInfo d;
  d.callerHandle = JoinName(l[2], "");
  d.callerName = JoinName(l[3], "");
  d.screenColumns = l.Int(9);
  d.screenRows = l.Int(10);
  d.securityLevel = l.Int(11);
  d.ansi = l.Int(14).value_or(0) == 1;
  // A missing or unreadable line counts as 1, so the session is local only when the file says 0.
  d.local = l.Int(15).value_or(1) == 0;
  d.secondsLeft = l.Long(16);
  d.baudRate = Baud(l.Long(20));
  d.comPort = l.Int(21);
  d.bbsName = l[22];
  d.sysopName = l[23];
  return {d, {}};
}

DropFileResult Callinfo(const Lines& l) {
  DropFileInfo d;
  d.callerName = JoinName(l[1], "");
  const auto speed = l.Long(2);
  constexpr long kSpeedOfCode[] = {2400, 300, 1200, 9600, 19200, 0, 38400};
  if (speed && *speed >= 0 && *speed <= 6) d.baudRate = kSpeedOfCode[*speed];
  else d.baudRate = Baud(speed);
  d.location = l[3];
  d.securityLevel = l.Int(4);
  d.secondsLeft = MinutesOrSeconds(l.Long(5));
  d.ansi = Equals(l[6], "COLOR");
  d.screenRows = l.Int(23);
  d.local = l.Has(28) ? Equals(l[28], "LOCAL") : speed == 5;
  d.comPort = Lines::Narrow(FirstNumber(l[29]));
  d.node = l.Int(35);
  return {d, {}};
}

DropFileResult Sfdoors(const Lines& l) {
  DropFileInfo d;
  d.callerName = JoinName(l[2], "");
  d.baudRate = Baud(l.Long(5));
  d.comPort = l.Int(6);
  d.secondsLeft = MinutesOrSeconds(l.Long(7));
  d.ansi = IsYes(l[10]);
  d.securityLevel = l.Int(11);
  d.node = l.Int(24);
  d.location = l[32];
  d.local = d.baudRate == 0 || d.comPort == 0;
  return {d, {}};
}

DropFileResult Bbsdev(const Lines& l) {
  DropFileInfo d;
  d.bbsName = l[1];
  d.sysopName = l[2];
  d.node = l.Int(3);
  d.commType = l.Int(4);
  d.commHandle = l.Int(5);
  d.baudRate = Baud(l.Long(6));
  d.callerName = JoinName(l[7], "");
  d.callerHandle = JoinName(l[8], "");
  d.location = l[9];
  d.securityLevel = l.Int(10);
  d.secondsLeft = l.Long(11);
  const std::string_view terminal = l[12];
  // Any terminal name except ASCII turns ANSI on, unknown names included; a blank line leaves it
  // off.
  d.ansi = !Equals(terminal, "ASCII") && !terminal.empty();
  d.avatar = Equals(terminal, "AVATAR");
  d.rip = Equals(terminal, "RIP");
  if (Equals(l[13], "UTF-8") || Equals(l[13], "UTF8")) d.utf8 = true;
  else if (Equals(l[13], "CP437")) d.utf8 = false;
  d.screenColumns = l.Int(14);
  d.screenRows = l.Int(15);
  d.local = d.commType == 0;
  return {d, {}};
}

// Entry i of the layout describes line i + 1. Name parts and times are gathered in locals and
// stored after the loop, so the result does not depend on the order of their lines.
DropFileResult Custom(const Lines& l, const CustomLayout& layout) {
  DropFileInfo d;
  std::string userFirst, userLast, sysopFirst, sysopLast;
  std::optional<std::int64_t> seconds;
  // Time fields add up: 1 on an hours line and 30 on a minutes line give 3600 + 1800 = 5400
  // seconds. A field without a time adds nothing, and if none has one the total stays empty.
  const auto addTime = [&seconds](std::optional<std::int64_t> s) {
    if (s) seconds = SaturatingSum(seconds.value_or(0), *s);
  };
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string_view v = l[i + 1];
    switch (layout.lines[i]) {
      case CustomField::kIgnore: case CustomField::kPagePausing: case CustomField::kScreenClearing: break;
      case CustomField::kComPort:
        d.comPort = Lines::Narrow(FirstNumber(v));
        if (d.comPort == 0) d.local = true;
        break;
      case CustomField::kFossilPort:  // FOSSIL ports count from 0 for COM1
        // A field of 0 gives port 1, so it does not mean local here. Without a number, a port read
        // from an earlier line is kept. Narrow's limit leaves room for the + 1.
        if (const auto port = Lines::Narrow(LeadingNumber(v))) d.comPort = *port + 1;
        break;
      case CustomField::kModemBps:
        d.baudRate = Baud(FirstNumber(v));
        // Unlike the port, a rate that cannot be read counts as 0 and makes the session local. No
        // field sets `local` back to false, so one is enough.
        if (d.baudRate.value_or(0) == 0) d.local = true;
        break;
      case CustomField::kLocalMode: d.local = d.local || IsYes(v); break;
      case CustomField::kUserName: d.callerName = JoinName(v, ""); break;
      case CustomField::kUserFirstName: userFirst = v; break;
      case CustomField::kUserLastName: userLast = v; break;
      case CustomField::kAlias: d.callerHandle = JoinName(v, ""); break;
      case CustomField::kHoursLeft: addTime(DurationSeconds(v, 3600)); break;
      case CustomField::kMinutesLeft: addTime(DurationSeconds(v, 60)); break;
      case CustomField::kSecondsLeft: addTime(DurationSeconds(v, 1)); break;
      case CustomField::kAnsi: d.ansi = IsYes(v); break;
      case CustomField::kAvatar: d.avatar = IsYes(v); break;
      case CustomField::kRip: d.rip = IsYes(v); break;
      case CustomField::kScreenLength: d.screenRows = Lines::Narrow(LeadingNumber(v)); break;
      case CustomField::kSecurity: d.securityLevel = Lines::Narrow(LeadingNumber(v)); break;
      case CustomField::kCity: d.location = v; break;
      case CustomField::kNode: d.node = Lines::Narrow(LeadingNumber(v)); break;
      case CustomField::kSysopName: d.sysopName = v; break;
      case CustomField::kSysopFirstName: sysopFirst = v; break;
      case CustomField::kSysopLastName: sysopLast = v; break;
      case CustomField::kSystemName: d.bbsName = v; break;
    }
  }
  // Separate name parts win over a whole-name line wherever it stands in the file; if both parts
  // are blank, the whole name is kept.
  if (!userFirst.empty() || !userLast.empty()) d.callerName = JoinName(userFirst, userLast);
  if (!sysopFirst.empty() || !sysopLast.empty()) d.sysopName = JoinName(sysopFirst, sysopLast);
  d.secondsLeft = seconds;
  return {d, {}};
}

struct TextFormat {
  DropFormat format;
  std::size_t fewestLines;  // the lines up to the last field the door needs
  DropFileResult (*parse)(const Lines&);
};

constexpr TextFormat kTextFormats[] = {
    {DropFormat::kDorinfo, 12, Dorinfo},  {DropFormat::kDoorSys, 20, DoorSys},
    {DropFormat::kDoor32, 10, Door32},    {DropFormat::kChainTxt, 16, ChainTxt},
    {DropFormat::kCallinfo, 6, Callinfo}, {DropFormat::kSfdoors, 11, Sfdoors},
    {DropFormat::kBbsdev, 19, Bbsdev},
};

}  // namespace

// `custom` is used for kCustom alone and may be null for the other formats. Each refusal returns
// an empty info with the reason as text.
DropFileResult ParseDropFile(DropFormat format, std::string_view bytes, const CustomLayout* custom) {
  if (format == DropFormat::kExitinfo) return ParseExitinfo(bytes);
  if (format == DropFormat::kCustom) {
    if (!custom || custom->lines.empty()) return {{}, "no CustomFileLine describes the custom drop file"};
    // Every line the layout describes is required, so Custom never asks for one past the end.
    TextLines text = ReadTextLines(bytes, custom->lines.size());
    if (!text.error.empty()) return {{}, text.error};
    return Custom(Lines(text.lines), *custom);
  }
  for (const TextFormat& f : kTextFormats) {
    if (f.format != format) continue;
    TextLines text = ReadTextLines(bytes, f.fewestLines);
    if (!text.error.empty()) return {{}, text.error};
    return f.parse(Lines(text.lines));
  }
  // Reached when a format has no row in kTextFormats; a new text format needs one there.
  return {{}, "unknown drop-file format"};
}

}  // namespace doorkit::dropfile
