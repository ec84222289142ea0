/*
 * Writes an error entry to the Windows event log, with the source opened and closed in each call,
 * and tells whether standard error has a handle.
 */
#include "doorkit/platform/system_log.h"

#include <string>

#include "doorkit/platform/windows/win32.h"

namespace doorkit {

bool WriteSystemLog(std::string_view programName, std::string_view message) {
  const std::string name(programName.empty() ? std::string_view("door") : programName);
  const HANDLE source = ::RegisterEventSourceA(nullptr, name.c_str());
  if (!source) return false;
  // A string_view need not end in a null, which ReportEventA relies on.
  const std::string text(message);
  const char* strings[] = {text.c_str()};
  const BOOL reported = ::ReportEventA(source, EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
  ::DeregisterEventSource(source);
  return reported != 0;
}

bool StandardErrorReachesAReader() {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  return handle != INVALID_HANDLE_VALUE && handle != nullptr;
}

}  // namespace doorkit
