#pragma once
// The commands of cbleague, each one run over the game's folder: send, hub, receive, status.
#include <ctime>
#include <string>

namespace league {

struct RunContext {
  std::string folder;  // the game's folder, absolute
  std::tm now{};       // local time of the run
  int busyWaitSeconds = 10;  // how long to wait for the mailer's busy flag to go
};

// Exit codes of the program.
enum ExitCode : int {
  kOk = 0,
  kBadSetup = 1,   // LEAGUE.CFG or the command line
  kBusy = 2,       // the mailer's busy flag or another cbleague run held on: try again later
  kFileError = 3,  // a file of the game, the outbound or the inbound could not be read or written
};

struct Outcome {
  int exitCode = kOk;
  std::string message;  // one line: what was done, or why not
};

Outcome Send(const RunContext& run);
Outcome Hub(const RunContext& run);
Outcome Receive(const RunContext& run);
// The report of `cbleague status`, several lines, in `message`.
Outcome Status(const RunContext& run);

}  // namespace league
