/*
 * Sends a door's error message to syslog, and tells whether standard error leads anywhere but the
 * null device.
 */
#include "doorkit/platform/system_log.h"

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

namespace doorkit {

bool WriteSystemLog(std::string_view programName, std::string_view message) {
  // Copied because the C calls need terminated strings; openlog may keep the pointer until
  // closelog.
  const std::string name(programName.empty() ? std::string_view("door") : programName);
  const std::string text(message);
  ::openlog(name.c_str(), LOG_PID | LOG_NDELAY, LOG_USER);
  ::syslog(LOG_ERR, "%s", text.c_str());
  ::closelog();
  return true;  // syslog reports nothing back
}

bool StandardErrorReachesAReader() {
  struct stat err {};
  if (::fstat(STDERR_FILENO, &err) != 0) return false;
  struct stat null {};
  // The device number identifies the null device, whatever name it was opened by.
  if (S_ISCHR(err.st_mode) && ::stat("/dev/null", &null) == 0 && err.st_rdev == null.st_rdev) return false;
  return true;
}

}  // namespace doorkit
