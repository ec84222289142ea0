// DoorInit: the configuration file, the drop file, the command line, the line to the caller
// and the local console, in that order.
//
// Precedence, for a value that more than one of them gives: the command line first, then the
// configuration file, then the drop file, then the kit's defaults. The caller's time left comes
// from -TIMELEFT, else from the drop file, and is then capped by -MAXTIME and MaximumDoorTime.
#include <string>

#include "doorkit/ascii_text.h"
#include "doorkit/dropfile/drop_file.h"
#include "doorkit/dropfile/text_fields.h"
#include "doorkit/platform/console_link.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/folder_checks.h"
#include "doorkit/platform/process.h"
#include "doorkit/platform/transports.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

using dropfile::DropFileInfo;
using dropfile::DropFormat;

constexpr std::size_t kMostDropFileBytes = 1 << 20;
constexpr std::int64_t kDefaultSecondsLeft = 60 * 60;
constexpr std::int64_t kMostSecondsLeft = 24 * 60 * 60;

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

struct FoundDropFile {
  std::string path;
  std::optional<DropFormat> format;  // none: the name tells none, the contents must
};

std::optional<DropFormat> FormatOfFile(std::string_view name) {
  const auto& custom = Kit().session.settings.customDropFile;
  if (!custom.fileName.empty() && SameName(name, custom.fileName)) return DropFormat::kCustom;
  return dropfile::FormatOfFileName(name);
}

// Of drop files written in the same second, the one that tells the most about the caller.
int Preference(DropFormat format) {
  constexpr DropFormat kOrder[] = {DropFormat::kCustom,   DropFormat::kBbsdev,   DropFormat::kDoorSys,
                                   DropFormat::kDoor32,   DropFormat::kDorinfo,  DropFormat::kChainTxt,
                                   DropFormat::kSfdoors,  DropFormat::kCallinfo, DropFormat::kExitinfo};
  int rank = 0;
  while (kOrder[rank] != format) ++rank;
  return rank;
}

// The newest drop file in a directory. DORINFOx.DEF counts only for this node when the node
// was given; otherwise any node's does, and names the node.
std::optional<FoundDropFile> NewestInDirectory(const std::string& directory, bool nodeGiven) {
  std::optional<FoundDropFile> found;
  std::int64_t newestSecond = 0;
  for (const DirectoryEntry& entry : ListRegularFiles(directory)) {
    const auto format = FormatOfFile(entry.name);
    if (!format) continue;
    if (*format == DropFormat::kDorinfo && nodeGiven && !SameName(entry.name, "DORINFO.DEF") &&
        !SameName(entry.name, dropfile::DorinfoName(doorControl.node)))
      continue;
    const std::int64_t second = entry.modifiedNs / 1000000000;
    const bool better = !found || second > newestSecond ||
                        (second == newestSecond && Preference(*format) < Preference(*found->format));
    if (better) {
      found = FoundDropFile{directory + "/" + entry.name, *format};
      newestSecond = second;
    }
  }
  return found;
}

// Where the drop file is: -D, else BBSDEV_DRP, else BBSDir, else the working directory. What
// keeps it from being found is left in problem.
std::optional<FoundDropFile> FindDropFile(bool nodeGiven, std::string& problem) {
  const SessionState& session = Kit().session;
  std::string where;
  bool fromEnvironment = false;
  if (session.options.dropPath) where = *session.options.dropPath;
  else if (const auto named = EnvironmentValue("BBSDEV_DRP")) where = *named, fromEnvironment = true;
  else if (!session.settings.bbsDir.empty()) where = session.settings.bbsDir;
  else where = ".";
  // A directory is looked in; a file named is looked for at its path.
  if (IsDirectory(where)) {
    auto found = NewestInDirectory(where, nodeGiven);
    if (!found) problem = "The directory " + Located(where) + " holds no drop file";
    return found;
  }
  std::string path = ResolveFileName(where);
  if (!IsRegularFile(path) && !session.settings.bbsDir.empty() && where.find('/') == std::string::npos)
    path = ResolveFileName(session.settings.bbsDir + "/" + where);
  if (!IsRegularFile(path)) {
    problem = "No drop file found at " + Located(where);
    return std::nullopt;
  }
  // BBSDEV_DRP names a file of its own format, whatever its name.
  if (fromEnvironment) return FoundDropFile{path, DropFormat::kBbsdev};
  return FoundDropFile{path, FormatOfFile(BaseName(path))};
}

// The drop file's contents, or in problem what is wrong with it; no drop file and no problem
// when the command line names the caller.
std::optional<DropFileInfo> ReadDropFile(bool nodeGiven, std::string& problem) {
  SessionState& session = Kit().session;
  const auto found = FindDropFile(nodeGiven, problem);
  if (!found) {
    if (session.options.userName) problem.clear();  // the command line names the caller
    else problem += " (use -D to name it, or -L for local mode)";
    return std::nullopt;
  }
  const auto bytes = ReadFileBytes(found->path, kMostDropFileBytes);
  if (!bytes) {
    problem = "Unable to read the drop file " + found->path;
    return std::nullopt;
  }
  // A file renamed by a BBS or the sysop is known by what it holds.
  std::optional<DropFormat> format = found->format;
  if (!format) {
    format = dropfile::FormatOfContents(*bytes);
    if (!format) {
      problem = "The drop file " + found->path +
                " has a name that no drop-file format has, and its contents fit none of " +
                dropfile::FormatsKnownByContents() + " (give it its format's name)";
      return std::nullopt;
    }
    LogEvent("The drop file " + found->path + " is read as " + std::string(dropfile::FormatName(*format)) +
             ", which its contents show");
  }
  auto result = dropfile::ParseDropFile(*format, *bytes, &session.settings.customDropFile);
  if (!result.info) {
    problem = "The drop file " + found->path + (found->format ? "" : " (by its contents " + std::string(dropfile::FormatName(*format)) + ")") +
              " cannot be used: " + result.error;
    return std::nullopt;
  }
  session.dropFilePath = found->path;
  if (format == DropFormat::kDorinfo && !result.info->node)
    result.info->node = dropfile::DorinfoNode(BaseName(found->path));
  return result.info;
}

void ApplyDropFile(const DropFileInfo& d) {
  if (!d.callerName.empty()) doorControl.callerName = d.callerName;
  if (!d.callerHandle.empty()) doorControl.callerHandle = d.callerHandle;
  doorControl.callerLocation = d.location;
  if (!d.sysopName.empty()) doorControl.sysopFullName = d.sysopName;
  if (!d.bbsName.empty()) doorControl.bbsName = d.bbsName;
  if (d.node && *d.node > 0 && *d.node < 1000) doorControl.node = *d.node;
  if (d.securityLevel) doorControl.securityLevel = *d.securityLevel;
  if (d.baudRate) doorControl.baudRate = *d.baudRate;
  if (d.ansi) doorControl.userAnsi = *d.ansi;
  doorControl.userAvatar = d.avatar;
  doorControl.userRip = d.rip;
  if (d.utf8) {
    doorControl.userUtf8 = *d.utf8;
    Kit().session.encodingFromDropFile = true;
  }
  const auto sane = [](const std::optional<int>& n, int most) { return n && *n > 0 && *n <= most ? *n : 0; };
  Kit().session.callerColumns = sane(d.screenColumns, 1000);
  Kit().session.callerRows = sane(d.screenRows, 1000);
}

void ApplyConfiguration() {
  const config::KitSettings& s = Kit().session.settings;
  if (s.sysopName && !s.sysopName->empty()) doorControl.sysopFullName = *s.sysopName;
  if (s.systemName && !s.systemName->empty()) doorControl.bbsName = *s.systemName;
  if (s.node) doorControl.node = *s.node;
  if (s.lockedBps) doorControl.baudRate = *s.lockedBps;
  if (s.inactivitySeconds) doorControl.inactivitySeconds = *s.inactivitySeconds;
}

void ApplyCommandLine() {
  const CommandLineOptions& o = Kit().session.options;
  if (o.userName) doorControl.callerName = *o.userName;
  if (o.handle) doorControl.callerHandle = *o.handle;
  if (o.location) doorControl.callerLocation = *o.location;
  if (o.bbsName) doorControl.bbsName = *o.bbsName;
  if (o.node) doorControl.node = *o.node;
  if (o.securityLevel) doorControl.securityLevel = *o.securityLevel;
  if (o.baudRate) doorControl.baudRate = *o.baudRate;
  if (o.graphics) doorControl.userAnsi = *o.graphics;
  if (o.utf8) doorControl.userUtf8 = *o.utf8;
  if (o.htmlBulletin) doorControl.htmlBulletin = *o.htmlBulletin;
  if (o.jsonBulletin) doorControl.jsonBulletin = *o.jsonBulletin;
  // The same caller under every drop file a BBS writes: the handle, where one is known.
  if (o.alias && !doorControl.callerHandle.empty()) doorControl.callerName = doorControl.callerHandle.view();
}

// Time left, in seconds: -TIMELEFT or the drop file, kept within a day, then capped.
std::int64_t TimeLeftSeconds(const std::optional<DropFileInfo>& drop) {
  const SessionState& session = Kit().session;
  std::int64_t seconds = kDefaultSecondsLeft;
  if (drop && drop->secondsLeft) seconds = *drop->secondsLeft;
  if (session.options.timeLeftMinutes) seconds = std::int64_t{*session.options.timeLeftMinutes} * 60;
  if (seconds < 0) seconds = 0;
  if (seconds > kMostSecondsLeft) seconds = kMostSecondsLeft;
  // A cap of 0 minutes would leave no time at all: it means no cap.
  if (const auto cap = session.options.maxTimeMinutes; cap && *cap > 0 && seconds > *cap * 60) seconds = *cap * 60;
  if (const auto cap = session.settings.maximumDoorMinutes; cap && *cap > 0 && seconds > *cap * 60) seconds = *cap * 60;
  return seconds;
}

// The line to a remote caller: a BBS to connect back to, a serial device or socket named on
// the command line, the socket a DOOR32.SYS of comm type 2 hands over when it really is one,
// else standard input and output. Comm type 0 hands over nothing, whatever its handle line
// holds: a BBS that runs the door on a pseudo-terminal may name its own live connection there,
// and reading that beside the BBS would split the caller's keys between two readers. As the telnet server end, the door speaks telnet on a socket, standard
// input included (inetd, a systemd socket unit).
TransportChoice ChooseTransport(const std::optional<DropFileInfo>& drop) {
  const CommandLineOptions& o = Kit().session.options;
  TransportChoice choice;
  choice.kind = TransportKind::kStdio;
  choice.telnet = false;
  if (o.connectAddress) {
    choice.kind = TransportKind::kConnect;
    choice.connectAddress = *o.connectAddress;
    return choice;
  }
  if (o.serialDevice) {
    choice.kind = TransportKind::kSerial;
    choice.serialDevice = *o.serialDevice;
    choice.baudRate = doorControl.baudRate > 0 ? doorControl.baudRate : 38400;
    return choice;
  }
  const bool telnet = o.telnetServer || !o.noTelnet;
  if (o.socketDescriptor) {
    // A descriptor named on the command line is the caller's line or nothing: falling back to
    // standard input and output would serve a caller who is not there.
    choice.kind = TransportKind::kSocket;
    choice.socketDescriptor = *o.socketDescriptor;
    choice.telnet = telnet;
  } else if (drop && drop->commHandle && *drop->commHandle > 0 && drop->commType == 2)
    choice = ChooseSocketOrStdio(*drop->commHandle, telnet);
  else if (drop && drop->commHandle && *drop->commHandle > 0 && drop->commType == 1)
    choice = ChooseSerialHandle(*drop->commHandle);
  else if (o.telnetServer && StandardInputIsSocket()) {
    choice.kind = TransportKind::kSocket;
    choice.socketDescriptor = 0;
    choice.telnet = true;
  }
  if (choice.kind == TransportKind::kSocket) choice.telnetServer = o.telnetServer;
  else choice.telnet = false;
  return choice;
}

std::string TransportText(const TransportChoice& choice) {
  switch (choice.kind) {
    case TransportKind::kLocal: return "local (no caller line)";
    case TransportKind::kStdio: return "standard input and output";
    case TransportKind::kSocket:
      return "socket " + std::to_string(choice.socketDescriptor) +
             (choice.telnetServer ? " (telnet server)" : (choice.telnet ? " (telnet)" : " (no telnet)"));
    case TransportKind::kConnect: return "connection back to " + choice.connectAddress + " (no telnet)";
    case TransportKind::kSerial:
      if (choice.serialHandle > 0) return "serial handle " + std::to_string(choice.serialHandle);
      return "serial " + choice.serialDevice + " at " + std::to_string(choice.baudRate) + " bps";
  }
  return "";
}

// What -DIAGNOSE found wrong beside what it read.
struct SetupProblems {
  std::string dropFile;  // the drop file cannot be found or used
  std::string line;      // the caller's line named on the command line cannot be used
  std::string folder;    // the working folder cannot be written
  bool Any() const { return !dropFile.empty() || !line.empty() || !folder.empty(); }
};

// The report as text on any terminal: a control character from a drop file or a
// configuration value (an escape sequence in a caller's name) is shown as "?".
std::string AsText(std::string text) {
  for (char& c : text)
    if (c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) c = '?';
  return text;
}

std::string MinutesOrNone(const std::optional<long>& minutes) {
  return minutes && *minutes > 0 ? std::to_string(*minutes) + " min" : std::string("none");
}

std::string WorkingFolderText() { return CurrentDirectory().value_or(std::string(".")); }

// Whether the log can take the door's lines: the existing file appended to, or a new one made.
std::string WhyLogUnwritable(const std::string& logPath) {
  if (const std::string why = WhyNotAppendable(logPath); !why.empty()) return "cannot append to it: " + why;
  if (IsRegularFile(logPath)) return "";
  // Not there yet: it is made by the first line logged.
  const std::string directory(DirectoryPart(logPath));
  if (const std::string why = WhyFolderUnwritable(directory.empty() ? "." : directory); !why.empty())
    return "cannot be made: " + why;
  return "";
}

void PrintDiagnosis(const TransportChoice& choice, std::int64_t secondsLeft, const SetupProblems& problems) {
  const SessionState& s = Kit().session;
  const std::string& dropFileProblem = problems.dropFile;
  const auto yesNo = [](bool b) { return b ? "yes" : "no"; };
  std::string text = std::string(doorControl.programName.view()) + ": the set-up as the door reads it\n";
  text += "  Caller:        " + std::string(doorControl.callerName.view());
  if (!doorControl.callerHandle.empty()) text += " (handle " + std::string(doorControl.callerHandle.view()) + ")";
  text += ", from " + std::string(doorControl.callerLocation.view()) + ", security " +
          std::to_string(doorControl.securityLevel) + "\n";
  text += "  Terminal:      ANSI " + std::string(yesNo(doorControl.userAnsi)) + ", AVATAR " + yesNo(doorControl.userAvatar) +
          ", RIP " + yesNo(doorControl.userRip) + ", encoding " +
          (s.options.utf8 ? (*s.options.utf8 ? "UTF-8 (fixed)" : "CP437 (fixed)")
                          : (s.encodingFromDropFile ? (doorControl.userUtf8 ? "UTF-8 (drop file)" : "CP437 (drop file)")
                                                    : "detected at start")) + "\n";
  text += TerminalCheckDiagnosis();
  if (const std::string screen = CallerScreenText(); !screen.empty()) text += "  Screen:        " + screen + "\n";
  text += "  Time left:     " + std::to_string(secondsLeft / 60) + " min " + std::to_string(secondsLeft % 60) + " s\n";
  text += "  Time limits:   MaximumDoorTime " + MinutesOrNone(s.settings.maximumDoorMinutes) + ", -MAXTIME " +
          MinutesOrNone(s.options.maxTimeMinutes) + "\n";
  text += "  Inactivity:    " +
          (doorControl.inactivitySeconds > 0 ? std::to_string(doorControl.inactivitySeconds) + " s" : std::string("off")) + "\n";
  text += "  Node:          " + std::to_string(doorControl.node) + "\n";
  text += "  BBS, sysop:    " + std::string(doorControl.bbsName.view()) + ", " + std::string(doorControl.sysopFullName.view()) + "\n";
  text += "  Transport:     " +
          (!problems.line.empty() ? problems.line
                                  : (doorControl.localMode ? std::string("local (no caller line)") : TransportText(choice))) +
          "\n";
  text += "  Drop file:     " +
          (!dropFileProblem.empty() ? dropFileProblem : (s.dropFilePath.empty() ? std::string("none") : s.dropFilePath)) + "\n";
  text += "  Configuration: " + (s.configRead ? s.configPath : std::string("none")) + "\n";
  text += "  Log file:      " + (s.logPath.empty() ? std::string("none") : s.logPath);
  if (!s.logPath.empty())
    if (const std::string why = WhyLogUnwritable(s.logPath); !why.empty()) text += " (" + why + ")";
  text += "\n";
  text += "  Folder:        " + WorkingFolderText() +
          (problems.folder.empty() ? std::string(" (files can be made and removed)") : " (" + problems.folder + ")") + "\n";
  text += "  Web files:     " + (doorControl.htmlBulletin.empty() ? std::string("none") : doorControl.htmlBulletin) + ", " +
          (doorControl.jsonBulletin.empty() ? std::string("none") : doorControl.jsonBulletin) + "\n";
  if (doorControl.diagnoseHook) text += doorControl.diagnoseHook();
  for (const std::string& option : s.options.dosHardware) text += "  No effect:     " + option + "\n";
  for (const std::string& warning : s.setupWarnings) text += "  Warning:       " + warning + "\n";
  WriteStandardOutput(AsText(text));
}

void AskCallerName() {
  DoorPrintf("\r\n  %s  -  local mode\r\n\r\n  Please enter your name: ", doorControl.programName.c_str());
  const std::string name = ReadTypedLine(doorControl.callerName.capacity());
  DoorPrintf("\r\n");
  doorControl.callerName = name.empty() ? std::string(doorControl.sysopFullName.view()) : name;
}

}  // namespace

std::string CallerScreenText() {
  const SessionState& s = Kit().session;
  if (!s.callerColumns && !s.callerRows) return "";
  const auto size = [](int n) { return n ? std::to_string(n) : std::string("?"); };
  std::string text = size(s.callerColumns) + " x " + size(s.callerRows);
  if ((s.callerColumns && s.callerColumns < kScreenColumns) || (s.callerRows && s.callerRows < kScreenRows))
    text += ", smaller than the door's 80 x 25";
  return text;
}

std::string SysopConsoleName(int node) { return "door" + std::to_string(node) + ".sock"; }

}  // namespace doorkit

void DoorInit() {
  using namespace doorkit;
  OpenClosedStandardStreams();  // for a program that parses no command line
  SessionState& session = Kit().session;
  const CommandLineOptions& options = session.options;

  if (options.configFile) doorControl.configFileName = *options.configFile;
  if (doorControl.configReader) doorControl.configReader();
  StartLog();
  if (!options.problem.empty()) {
    ReportStartupError(options.problem);
    DoorExit(1, false);
  }
  for (const std::string& option : options.dosHardware) LogEvent("Option " + option + " has no effect on this system");
  // The player file and the score board are written in the working folder: a folder the door
  // cannot write would fail the caller only after the title, or lose their game.
  SetupProblems problems;
  problems.folder = WhyFolderUnwritable(".");
  if (!problems.folder.empty() && !options.diagnose) {
    ReportStartupError("The working folder " + WorkingFolderText() + " cannot be used: " + problems.folder);
    DoorExit(1, false);
  }

  // The node first: it names the DORINFOx.DEF to read.
  if (session.settings.node) doorControl.node = *session.settings.node;
  if (options.node) doorControl.node = *options.node;
  const bool nodeGiven = session.settings.node || options.node;

  bool local = options.local || doorControl.forceLocal || session.settings.localMode;
  std::optional<dropfile::DropFileInfo> drop;
  std::string& dropFileProblem = problems.dropFile;
  if (!local) drop = ReadDropFile(nodeGiven, dropFileProblem);
  // -DIAGNOSE reports a drop file's problem as one line of all it read.
  if (!dropFileProblem.empty() && !options.diagnose) {
    ReportStartupError(dropFileProblem);
    DoorExit(1, false);
  }
  if (drop) {
    ApplyDropFile(*drop);
    local = drop->local;
  }
  ApplyConfiguration();
  ApplyCommandLine();
  // A remote caller without a name would play on the record of whoever else has none (the
  // sysop's name stands in for an empty one).
  if (!local && drop && doorControl.callerName.view().find_first_not_of(" \t") == std::string_view::npos) {
    ReportStartupError("The drop file " + Located(session.dropFilePath) + " names no caller: the caller's name is empty");
    DoorExit(1, false);
  }
  doorControl.localMode = local;
  if (local) doorControl.userAnsi = true;

  if (options.connectAddress) {
    if (const std::string problem = ConnectAddressProblem(*options.connectAddress); !problem.empty()) {
      ReportStartupError(problem);
      DoorExit(1, false);
    }
  }
  const std::int64_t secondsLeft = TimeLeftSeconds(drop);
  TransportChoice choice;
  choice.kind = TransportKind::kLocal;
  if (!local) choice = ChooseTransport(drop);
  if (!local && options.socketDescriptor && choice.kind == TransportKind::kSocket)
    if (const std::string why = WhyNoSocket(*options.socketDescriptor); !why.empty())
      problems.line = "Option -SOCKET " + std::to_string(*options.socketDescriptor) + ": " + why +
                      ", so there is no line to the caller";
  if (options.diagnose) {
    PrintDiagnosis(choice, secondsLeft, problems);
    DoorExit(problems.Any() ? 1 : 0, false);
  }
  if (!problems.line.empty()) {
    ReportStartupError(problems.line);
    DoorExit(1, false);
  }

  if (!local && !Kit().line) {
    std::string error;
    auto line = OpenLine(choice, error);
    if (!line) {
      ReportStartupError("Unable to open the line to the caller, " + TransportText(choice) + ": " + error);
      DoorExit(1, false);
    }
    InstallLine(std::move(line));
  }
  if (!local && options.telnetServer && choice.kind != TransportKind::kSocket)
    LogEvent("Option -TELNETSERVER has no effect: the caller's line is not a socket");
  if (!local && !options.silent) ListenForSysopConsole(SysopConsoleName(doorControl.node));
  // The terminal the door runs in is the sysop's only in local mode; a remote caller's sysop
  // attaches a console of their own, except where the door's console window is the view of
  // every session (Windows).
  if ((local || LocalConsoleShowsRemoteSessions()) && !options.silent && !Kit().console)
    InstallConsole(OpenLocalConsole(options.utf8));
  StartSessionTime(secondsLeft);

  if (local && doorControl.callerName.empty() && !(doorControl.disableFlags & kDoorDisableNamePrompt)) AskCallerName();
  if (doorControl.callerName.empty()) doorControl.callerName = doorControl.sysopFullName.view();

  std::string start = std::string(doorControl.programName.view()) + " started for " +
                      std::string(doorControl.callerName.view()) + (local ? ", local mode" : ", " + TransportText(choice));
  if (!session.dropFilePath.empty()) start += ", drop file " + session.dropFilePath;
  start += ", " + std::to_string(secondsLeft / 60) + " min left";
  if (const std::string screen = CallerScreenText(); !screen.empty()) start += ", screen " + screen;
  LogEvent(start);
}
