// The kit's log file: one line per event, with the date and time and the node, appended in one
// write so that the nodes sharing the file do not mix their lines.
#include <cstdio>

#include "doorkit/platform/files.h"
#include "doorkit/platform/process.h"
#include "doorkit/platform/system_log.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

std::string Stamped(std::string_view text) {
  const std::tm t = KitClock().ToLocal(KitClock().Now());
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d  node %d  ", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, doorControl.node);
  std::string line = stamp;
  // Control characters, a caller's name among the text, would break the line or reach the
  // terminal of a sysop reading the log: each is a space.
  for (char c : text) line.push_back((static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c);
  line.push_back('\n');
  return line;
}

// True when the message can have reached somebody.
bool WriteForSysop(std::string_view message) {
  std::string text(doorControl.programName.view());
  if (!text.empty()) text += ": ";
  text += message;
  WriteStandardError(text + "\n");
  return StandardErrorReachesAReader();
}

// One event in the log, or among those waiting for its name; true when it is in the file.
bool LogReached(std::string_view text) {
  SessionState& session = Kit().session;
  if (session.logPath.empty()) {
    constexpr std::size_t kMostPending = 64;
    if (session.pendingLog.size() < kMostPending && !session.settings.disableLogging)
      session.pendingLog.push_back(Stamped(text));
    return false;
  }
  return AppendToFile(session.logPath, Stamped(text));
}

}  // namespace

void LogEvent(std::string_view text) { LogReached(text); }

void StartLog() {
  SessionState& session = Kit().session;
  if (session.settings.disableLogging) {
    session.pendingLog.clear();
    return;
  }
  session.logPath = ResolveFileName(session.settings.logFileName);
  // A link, a FIFO or a device planted at the log's name is never written through (nor waited
  // for): the sysop is told, and the session runs without a log.
  const FileKind kind = KindOf(session.logPath);
  if (kind != FileKind::kMissing && kind != FileKind::kRegular) {
    WriteForSysop("File error: " + Located(session.logPath) + " cannot be opened: it is " + KindName(kind));
    session.logPath.clear();
    session.pendingLog.clear();
    return;
  }
  std::string pending;
  for (const std::string& line : session.pendingLog) pending += line;
  session.pendingLog.clear();
  if (!pending.empty()) AppendToFile(session.logPath, pending);
}

std::string Located(std::string_view path) {
  const bool absolute = path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
  const auto directory = absolute ? std::nullopt : CurrentDirectory();
  return directory ? std::string(path) + " in " + *directory : std::string(path);
}

void ReportStartupError(std::string_view message) {
  const bool shown = WriteForSysop(message);
  const bool logged = LogReached(message);
  // A door started with standard error discarded and no log it can write (an unwritable
  // folder) would otherwise end without a word anywhere.
  if (!shown && !logged) WriteSystemLog(doorControl.programName.view(), message);
}

}  // namespace doorkit

namespace doorkit {

void WarnSysop(std::string_view text, bool toStandardError) {
  SessionState& session = Kit().session;
  constexpr std::size_t kMostWarnings = 64;  // a damaged file must not fill the report
  if (session.setupWarnings.size() < kMostWarnings) session.setupWarnings.emplace_back(text);
  LogEvent("Warning: " + std::string(text));
  if (toStandardError && !StandardErrorIsTerminal()) WriteForSysop("warning: " + std::string(text));
}

}  // namespace doorkit

void DoorLogEvent(const char* text) { doorkit::LogEvent(text ? text : ""); }

const char* DoorLogFileName() { return doorkit::Kit().session.settings.logFileName.c_str(); }

void DoorReportToSysop(const char* message) {
  const std::string_view text = message ? message : "";
  doorkit::LogEvent(text);
  // During a session a terminal on standard error shows the caller's or the sysop's screen.
  if (!doorkit::StandardErrorIsTerminal()) doorkit::WriteForSysop(text);
}

namespace doorkit {

void EndSession(int errorlevel, bool hangUp, std::string_view reason) {
  SessionState& session = Kit().session;
  if (!session.ending) {
    session.ending = true;
    LogEvent(reason);  // DoorExit logs the errorlevel
  }
  DoorExit(errorlevel, hangUp);
}

}  // namespace doorkit
