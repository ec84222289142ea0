#pragma once
// What the session keeps: the options of the command line, the kit's settings from the
// configuration file, the caller's time, inactivity, the log and the status line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/config/kit_settings.h"
#include "doorkit/render/terminal_abilities.h"

namespace doorkit {

// The options of the command line, as given; DoorInit applies them.
struct CommandLineOptions {
  std::optional<std::string> configFile;
  std::optional<std::string> dropPath;
  bool local = false;
  std::optional<int> node;
  std::optional<long> baudRate;
  std::optional<int> comPort;  // 1 for COM1
  std::optional<int> maxTimeMinutes;
  std::optional<int> timeLeftMinutes;
  std::optional<int> securityLevel;
  bool silent = false;
  std::optional<bool> graphics;
  std::optional<std::string> bbsName;
  std::optional<std::string> userName;
  std::optional<std::string> location;
  std::optional<std::string> handle;
  std::optional<std::string> personality;
  // Beyond the DOS options.
  std::optional<int> socketDescriptor;
  std::optional<std::string> serialDevice;
  std::optional<bool> utf8;
  bool noTelnet = false;
  bool telnetServer = false;                 // the door is the telnet server end of the socket
  std::optional<std::string> connectAddress;  // a loopback port or local socket to connect to
  bool alias = false;                        // the caller plays under the handle, where known
  std::optional<std::string> htmlBulletin;   // the program's standings as a web page
  std::optional<std::string> jsonBulletin;   // ... and as JSON
  bool diagnose = false;
  bool ansiSysOnly = false;  // -ANSISYS: the caller gets the ANSI.SYS subset whatever it claims
  std::optional<int> consoleNode;  // run as the sysop console of this node (0: -N's, else 1)
  std::vector<std::string> dosHardware;  // accepted and logged, no effect
  std::string problem;  // a value missing or no number: DoorInit ends the door once the log is open
};

// The caller's time and the inactivity limit, on the kit's monotonic clock.
struct SessionTime {
  bool started = false;
  std::int64_t endMs = 0;          // when the caller's time is used up
  int nextWarningMinute = 3;       // the next minutes-left warning (0: none left)
  std::int64_t lastKeyMs = 0;      // the last key from either side
  bool inactivityWarned = false;   // in this idle spell
  int shownMinutesLeft = -1;       // on the status line
};

// The terminal check's replies that a slow line brings after the check gave up: they still
// decide the encoding.
struct LateTerminalCheck {
  enum class Waiting {
    kNothing,
    kFirstReply,   // to the first cursor query: the terminal answered nothing in time
    kAnsiScreen,   // the first reply came: the encoding probe waits for an ANSI screen
    kProbeReplies  // to the cursor queries around the encoding probe
  };
  Waiting waiting = Waiting::kNothing;
  int reports = 0;           // the cursor reports that end the wait
  int probeRow = 0;          // where the encoding probe began
  int probeColumn = 0;
  std::int64_t askedMs = 0;  // when the check asked
  // What the terminal does beyond the subset is taken with the probe's reply: a telnet
  // client's terminal type comes two round trips after the door asks for it.
  bool abilitiesDue = false;
};

struct SessionState {
  CommandLineOptions options;
  config::KitSettings settings;
  SessionTime time;
  std::string dropFilePath;  // the drop file read, if any
  bool configRead = false;
  std::string configPath;    // the configuration file read, if any
  std::string logPath;       // empty: no log
  std::vector<std::string> pendingLog;  // events before the log's name is known
  std::vector<std::string> setupWarnings;  // mistakes in the set-up read past, for -DIAGNOSE
  int statusPage = 0;        // 0 the caller, 1 the program's title and the sysop's keys
  bool serving = false;      // ServeSession is running
  bool inChat = false;
  bool inShell = false;      // the sysop's shell runs (idle time does not count meanwhile)
  bool ending = false;       // the door is on its way out
  bool checkingTerminal = false;  // the terminal check runs: nothing else may go to the caller
  bool encodingFromDropFile = false;  // the drop file said UTF-8 or CP437
  int callerColumns = 0;     // the caller's screen, where the drop file says (0: not said)
  int callerRows = 0;
  LateTerminalCheck lateCheck;
  TerminalAbilities callerAbilities;  // found by the terminal check; none unless it answered
};

}  // namespace doorkit
