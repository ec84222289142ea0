// cbleague: the league's side of a board, run by the sysop's scheduler. Prints one line (the
// status report for `status`) and ends with the command's exit code.
#include <ctime>
#include <string>
#include <string_view>

#include "doorkit/door_system.h"
#include "league/league_run.h"

namespace {

constexpr const char* kUsage =
    "usage: cbleague send|hub|receive|status [GAME-FOLDER]\n"
    "  send     hands this board's month to the mailer for the hub\n"
    "  hub      (at the hub) takes the members' files and sends the league standings\n"
    "  receive  installs the newest league standings from the hub\n"
    "  status   shows what was last sent and received, and what waits\n"
    "GAME-FOLDER, the game's folder with LEAGUE.CFG, is the working directory unless given.\n";

// Either slash at the start counts, and so does a colon in second place, as in "C:\GAME".
bool Absolute(std::string_view path) {
  return path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything opens a file: a file opened while a standard stream is closed could get
  // that stream's descriptor, and the line printed at the end would land in it.
  DoorOpenClosedStandardStreams();
  const std::string_view command = argc >= 2 ? argv[1] : "";
  // Chosen before any work is done; a missing or unknown command gives null and leads to the usage
  // text.
  const auto run = [&]() -> league::Outcome (*)(const league::RunContext&) {
    if (command == "send") return league::Send;
    if (command == "hub") return league::Hub;
    if (command == "receive") return league::Receive;
    if (command == "status") return league::Status;
    return nullptr;
  }();
  if (!run || argc > 3) {
    DoorWriteStandardError(kUsage);
    return league::kBadSetup;
  }
  league::RunContext context;
  const std::string here = DoorCurrentDirectory();
  std::string folder = argc == 3 ? argv[2] : (here.empty() ? std::string(".") : here);
  // "GAME" run from "/bbs" becomes "/bbs/GAME". When the working directory cannot be told, the
  // path stays relative.
  if (!Absolute(folder) && !here.empty()) folder = here + "/" + folder;
  context.folder = folder;
  const std::time_t now = std::time(nullptr);
  // Copied at once, since localtime returns a shared buffer; on null, context.now keeps its
  // initial value.
  if (const std::tm* local = std::localtime(&now)) context.now = *local;
  const league::Outcome outcome = run(context);
  const std::string line = outcome.message + "\n";
  // Failures go to standard error with the program's name in front, so they can be told apart in a
  // scheduler's log.
  if (outcome.exitCode == league::kOk) DoorWriteStandardOutput(line);
  else DoorWriteStandardError("cbleague: " + line);
  return outcome.exitCode;
}
