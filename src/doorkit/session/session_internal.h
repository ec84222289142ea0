#pragma once
// How the files of the session part reach each other.
#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/kit_internal.h"

namespace doorkit {

// A start-up failure: the message, after the program's name, on standard error and in the log.
void ReportStartupError(std::string_view message);
// A mistake in the set-up that the door reads past (a configuration value, a command-line
// word): kept for -DIAGNOSE, logged, and when `toStandardError` also written to standard error
// unless that is a terminal.
void WarnSysop(std::string_view text, bool toStandardError);
// A path as the sysop finds it: a relative one with the working directory it lies in.
std::string Located(std::string_view path);

// Ends the session for a reason of the kit's own: logged, then DoorExit.
[[noreturn]] void EndSession(int errorlevel, bool hangUp, std::string_view reason);

// Opens the log once its name is known (after the configuration file); events logged before
// are written then.
void StartLog();

// Starts the caller's time and the inactivity clock, `secondsLeft` from now.
void StartSessionTime(std::int64_t secondsLeft);
// Seconds of the caller's time left now (never negative).
std::int64_t SecondsLeft();
// Minutes of the caller's time left now, a started minute counted whole, as the time
// warnings count them: 30 for 29:59 left, 1 for the last minute.
int MinutesLeft();
// Gives the caller `minutes` more (or fewer, when negative) minutes.
void AdjustTimeLeft(int minutes);

// One of the kit's time texts: to timeMessageHook, or printed by the kit.
void SendTimeMessage(std::string_view text);

// The socket in the working directory through which a sysop console attaches to the door
// serving a remote caller on `node`.
std::string SysopConsoleName(int node);

// The caller's screen as far as the drop file or the line says, "80 x 24, smaller than the
// door's 80 x 25" say; empty when nothing says.
std::string CallerScreenText();

// -DIAGNOSE's line on what the caller's terminal gets beyond the ANSI.SYS subset.
std::string TerminalCheckDiagnosis();

// Replies to the terminal check that came after it gave up, on a slow line: the encoding
// follows them, and the caller's screen is drawn again. Runs at every wait.
void ServeLateTerminalCheck();

// Reads a line typed on the local side (and by the caller), echoed, at most `most` characters.
std::string ReadTypedLine(std::size_t most);

}  // namespace doorkit
