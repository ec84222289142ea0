#pragma once
// The operating system's own log, the last place a fatal message can go when neither the
// door's log nor standard error can take it: syslog (the journal) on Linux, the Application
// event log on Windows.
#include <string_view>

namespace doorkit {

// Writes one error entry under the program's name; false when the system log took nothing.
bool WriteSystemLog(std::string_view programName, std::string_view message);

// Whether what is written to standard error can reach anybody: false when it is closed or the
// null device (a BBS or service manager that discards it).
bool StandardErrorReachesAReader();

}  // namespace doorkit
