/*
 * Runs the command interpreter on the door's console, lent before the shell starts and taken back
 * after it ends, or at once if it cannot start.
 */
#include "doorkit/platform/sysop_shell.h"

#include "doorkit/platform/process.h"
#include "doorkit/platform/windows/console_window.h"

namespace doorkit {

HANDLE StartShellProcess() {
  ClearConsoleWindow();
  const std::string shell = EnvironmentValue("COMSPEC").value_or("cmd.exe");
  // The quotes keep a path with spaces as one program name, since CreateProcessA gets no separate
  // one.
  std::string command = "\"" + shell + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The shell shares the console; the caller's line is kept from it (not inheritable).
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return nullptr;
  ::CloseHandle(process.hThread);
  // The process handle is the caller's to close.
  return process.hProcess;
}

bool RunShellProcess() {
  const HANDLE shell = StartShellProcess();
  if (!shell) return false;
  ::WaitForSingleObject(shell, INFINITE);
  ::CloseHandle(shell);
  return true;
}

bool RunSysopShell() {
  DWORD mode = 0;
  // This fails when standard input is not a console.
  if (!::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode)) return false;
  LendConsoleToShell();
  const bool ran = RunShellProcess();
  TakeConsoleBack();
  return ran;
}

}  // namespace doorkit
