#pragma once
// Drop files: the caller's details that the BBS leaves for the door. Pure readers: the bytes of
// a file in, the details or the reason the file cannot be used out. A password that a BBS may
// write into a drop file is never read into the details.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit::dropfile {

enum class DropFormat {
  kDorinfo,   // DORINFOn.DEF, 13 lines
  kExitinfo,  // EXITINFO.BBS, binary
  kDoorSys,   // DOOR.SYS, 52 lines or a short form
  kSfdoors,   // SFDOORS.DAT
  kCallinfo,  // CALLINFO.BBS
  kChainTxt,  // CHAIN.TXT
  kDoor32,    // DOOR32.SYS
  kBbsdev,    // BBSDEV.DRP, 19 lines
  kCustom,    // laid out by the configuration file
};

std::string_view FormatName(DropFormat format);

// EXITINFO.BBS's record sizes: the shorter form, and the longer one whose fields go on.
constexpr std::size_t kExitinfoShortSize = 903;
constexpr std::size_t kExitinfoLongSize = 2363;

// The format that a file name stands for (case ignored): DORINFO.DEF and DORINFOx.DEF with any
// digit or letter, EXITINFO.BBS, DOOR.SYS, and so on.
std::optional<DropFormat> FormatOfFileName(std::string_view fileName);

// The format that a drop file's bytes show, for a file whose name tells none: DOOR.SYS by its
// "COMn:" line and fields, DOOR32.SYS by its 11 lines and comm type, DORINFO by its layout,
// EXITINFO.BBS by its record size, and so on. Nothing when no format fits.
std::optional<DropFormat> FormatOfContents(std::string_view bytes);
// The formats FormatOfContents knows, by name, for a message that says what was tried.
std::string FormatsKnownByContents();

// The node that a DORINFOx.DEF name stands for: digits 1-9 the node, 0 node 10, A-Z 11-36.
std::optional<int> DorinfoNode(std::string_view fileName);
// The DORINFOx.DEF name for a node (1-36), e.g. "DORINFO0.DEF" for node 10.
std::string DorinfoName(int node);

struct DropFileInfo {
  std::string callerName;
  std::string callerHandle;
  std::string location;
  std::string sysopName;
  std::string bbsName;
  std::optional<int> node;
  std::optional<int> securityLevel;
  std::optional<long> baudRate;
  std::optional<int> comPort;  // 1 for COM1; 0 for none
  bool local = false;          // the file says the session is local
  std::optional<bool> ansi;
  bool avatar = false;
  bool rip = false;
  std::optional<bool> utf8;  // the caller's encoding, where the file says
  std::optional<int> screenRows;
  std::optional<int> screenColumns;
  std::optional<std::int64_t> secondsLeft;  // as the file gives it (may be out of range)
  // DOOR32.SYS and BBSDEV.DRP: the connection the BBS hands over.
  std::optional<int> commType;  // 0 local, 1 serial, 2 socket
  std::optional<int> commHandle;
};

// One line of a custom drop-file layout (the words a CustomFileLine names).
enum class CustomField {
  kIgnore, kComPort, kFossilPort, kModemBps, kLocalMode, kUserName, kUserFirstName,
  kUserLastName, kAlias, kHoursLeft, kMinutesLeft, kSecondsLeft, kAnsi, kAvatar, kRip,
  kPagePausing, kScreenLength, kScreenClearing, kSecurity, kCity, kNode, kSysopName,
  kSysopFirstName, kSysopLastName, kSystemName,
};
// The field a CustomFileLine word names (case ignored); an unknown word is kIgnore.
CustomField CustomFieldOfWord(std::string_view word);

struct CustomLayout {
  std::string fileName;  // CustomFileName: a bare file name
  std::vector<CustomField> lines;
};

struct DropFileResult {
  std::optional<DropFileInfo> info;
  std::string error;  // why the file cannot be used, when `info` is empty
};

// Reads the bytes of a drop file of the given format. `custom` is used by kCustom only.
DropFileResult ParseDropFile(DropFormat format, std::string_view bytes, const CustomLayout* custom = nullptr);

}  // namespace doorkit::dropfile
