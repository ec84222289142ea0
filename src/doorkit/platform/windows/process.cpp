/*
 * Gives the kit its view of the process and its surroundings: standard streams, environment,
 * process ids, directories and what can be executed. The texts of unknown length are fetched by
 * asking again with a larger buffer until the answer fits.
 */
#include "doorkit/platform/process.h"

#include <io.h>

#include <vector>

#include "doorkit/ascii_text.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/windows/win32.h"

namespace doorkit {
namespace {

void WriteHandle(DWORD which, std::string_view text) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  // One call may take only part of the text, so the rest is offered again. A write that takes
  // nothing ends the loop, which could otherwise run forever.
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

}  // namespace

std::optional<std::string> EnvironmentValue(const char* name) {
  std::vector<char> value(256);
  for (;;) {
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    // An empty variable also gives zero, so it counts as not set.
    if (length == 0) return std::nullopt;
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed with it. A value of 300 characters first gives 301, then 300 in a buffer of 302. The
    // loop covers a value that grows between the calls.
    if (length < value.size()) return std::string(value.data(), length);
    value.resize(length + 1);
  }
}

// A closed standard handle is no number another handle could take.
void OpenClosedStandardStreams() {}

void WriteStandardError(std::string_view text) { WriteHandle(STD_ERROR_HANDLE, text); }

bool StandardErrorIsTerminal() { return ::_isatty(2) != 0; }

long CurrentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool ProcessRunning(long pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // Other errors, such as denied access, mean that the process exists.
  if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  // An ended process can still be opened while somebody holds a handle to it. Its handle is then
  // signalled, and the wait of zero returns at once without a timeout.
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}
void WriteStandardOutput(std::string_view text) { WriteHandle(STD_OUTPUT_HANDLE, text); }

std::optional<std::string> CurrentDirectory() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return std::nullopt;
    if (length < path.size()) return std::string(path.data(), length);
    path.resize(length + 1);
  }
}

std::optional<std::string> ProgramDirectory() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    // Unlike the calls above, this one cuts a long path short and returns the buffer's size, so
    // the size needed is unknown and the buffer is doubled, from 260 to 520 and on.
    if (length < path.size()) {
      const std::string_view file(path.data(), length);
      const std::string_view directory = DirectoryPart(file);
      if (directory.empty()) return std::nullopt;
      // "C:\DOORS" less its separator, but "C:" stays the drive's root.
      if (directory.size() > 3) return std::string(directory.substr(0, directory.size() - 1));
      return std::string(directory);
    }
    if (path.size() > (1u << 16)) return std::nullopt;
    path.resize(path.size() * 2);
  }
}

bool StandardStreamsAreTerminals() {
  DWORD mode = 0;
  // GetConsoleMode fails on a file, pipe or socket; the mode itself is not used.
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

// Windows runs a file by its extension.
bool IsExecutableFile(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  const std::string_view name = BaseName(path);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  for (const std::string_view runnable : {".EXE", ".COM", ".BAT", ".CMD"})
    if (EqualsIgnoringCase(extension, runnable)) return true;
  return false;
}

// There is no permission bit to set here, so it only confirms that the file exists.
bool MakeExecutable(const std::string& path) { return IsRegularFile(path); }

bool RunsOnWindows() { return true; }

}  // namespace doorkit
