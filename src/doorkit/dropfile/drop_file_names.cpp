// Which drop-file format a file name stands for, and the DORINFOx.DEF names of the nodes.
#include <array>

#include "doorkit/ascii_text.h"
#include "doorkit/dropfile/drop_file.h"

namespace doorkit::dropfile {
namespace {

// One table serves both directions, name to format and format to name. Names must be in upper
// case, because only the name looked up is converted before comparing.
struct NamedFormat {
  std::string_view name;
  DropFormat format;
};
constexpr std::array kNamedFormats = {
    NamedFormat{"DORINFO.DEF", DropFormat::kDorinfo}, NamedFormat{"EXITINFO.BBS", DropFormat::kExitinfo},
    NamedFormat{"DOOR.SYS", DropFormat::kDoorSys},    NamedFormat{"SFDOORS.DAT", DropFormat::kSfdoors},
    NamedFormat{"CALLINFO.BBS", DropFormat::kCallinfo}, NamedFormat{"CHAIN.TXT", DropFormat::kChainTxt},
    NamedFormat{"DOOR32.SYS", DropFormat::kDoor32},   NamedFormat{"BBSDEV.DRP", DropFormat::kBbsdev},
};

}  // namespace

std::string_view FormatName(DropFormat format) {
  // Answered before the table, which would give "DORINFO.DEF" without the place for the node.
  if (format == DropFormat::kDorinfo) return "DORINFOn.DEF";
  if (format == DropFormat::kCustom) return "custom";
  // The views returned point at string literals, so they stay valid for the whole run.
  for (const auto& named : kNamedFormats)
    if (named.format == format) return named.name;
  return "unknown";
}

std::optional<int> DorinfoNode(std::string_view fileName) {
  const std::string name = AsciiUpperCase(fileName);
  // The length is checked first: substr(8) would throw on a name shorter than eight characters,
  // and name[7] needs the eighth.
  if (name.size() != 12 || name.substr(0, 7) != "DORINFO" || name.substr(8) != ".DEF") return std::nullopt;
  const char n = name[7];
  if (n >= '1' && n <= '9') return n - '0';
  if (n == '0') return 10;
  // "dorinfoc.def" has 'C' in that place, so it gives 11 + 2 = node 13.
  if (n >= 'A' && n <= 'Z') return 11 + (n - 'A');
  return std::nullopt;
}

// The reverse of DorinfoNode for nodes 1 to 36: node 13 gives 'A' + 2, "DORINFOC.DEF". A node
// outside that range gets the name of node 1.
std::string DorinfoName(int node) {
  char n = '1';
  if (node >= 1 && node <= 9) n = static_cast<char>('0' + node);
  else if (node == 10) n = '0';
  else if (node >= 11 && node <= 36) n = static_cast<char>('A' + (node - 11));
  return std::string("DORINFO") + n + ".DEF";
}

std::optional<DropFormat> FormatOfFileName(std::string_view fileName) {
  // Takes the names with a node character. Plain "DORINFO.DEF" is one character too short for
  // DorinfoNode and is found in the table instead.
  if (DorinfoNode(fileName)) return DropFormat::kDorinfo;
  const std::string name = AsciiUpperCase(fileName);
  for (const auto& named : kNamedFormats)
    if (named.name == name) return named.format;
  // The custom format has no fixed name, so it does not come out of here.
  return std::nullopt;
}

// The caller cannot tell a misspelt word from IGNORE, since both give kIgnore.
CustomField CustomFieldOfWord(std::string_view word) {
  struct Named {
    std::string_view word;
    CustomField field;
  };
  // The words are kept in upper case to match the converted input; a word added in lower case
  // would not be found.
  static constexpr std::array kWords = {
      Named{"IGNORE", CustomField::kIgnore},          Named{"COMPORT", CustomField::kComPort},
      Named{"FOSSILPORT", CustomField::kFossilPort},  Named{"MODEMBPS", CustomField::kModemBps},
      Named{"LOCALMODE", CustomField::kLocalMode},    Named{"USERNAME", CustomField::kUserName},
      Named{"USERFIRSTNAME", CustomField::kUserFirstName}, Named{"USERLASTNAME", CustomField::kUserLastName},
      Named{"ALIAS", CustomField::kAlias},            Named{"HOURSLEFT", CustomField::kHoursLeft},
      Named{"MINUTESLEFT", CustomField::kMinutesLeft}, Named{"SECONDSLEFT", CustomField::kSecondsLeft},
      Named{"ANSI", CustomField::kAnsi},              Named{"AVATAR", CustomField::kAvatar},
      Named{"RIP", CustomField::kRip},                Named{"PAGEPAUSING", CustomField::kPagePausing},
      Named{"SCREENLENGTH", CustomField::kScreenLength}, Named{"SCREENCLEARING", CustomField::kScreenClearing},
      Named{"SECURITY", CustomField::kSecurity},      Named{"CITY", CustomField::kCity},
      Named{"NODE", CustomField::kNode},              Named{"SYSOPNAME", CustomField::kSysopName},
      Named{"SYSOPFIRSTNAME", CustomField::kSysopFirstName}, Named{"SYSOPLASTNAME", CustomField::kSysopLastName},
      Named{"SYSTEMNAME", CustomField::kSystemName},
  };
  const std::string upper = AsciiUpperCase(word);
  for (const auto& named : kWords)
    if (named.word == upper) return named.field;
  return CustomField::kIgnore;
}

}  // namespace doorkit::dropfile
