// cbleague status: what this board last sent and received, and what waits for the mailer.
#include "doorkit/files.h"
#include "league/league_run.h"
#include "league/outbound.h"
#include "league/run_support.h"

namespace league {
namespace {

// The label is brought to exactly 24 characters, which lines the texts up: "Hub" gets 21 spaces
// after it, while a label longer than 24 is cut.
std::string Line(std::string_view label, std::string_view text) {
  std::string line(label);
  line.resize(24, ' ');
  return line + std::string(text) + "\n";
}

std::string Names(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// Takes no run lock and saves no state, so it does not answer busy as Send does when another
// cbleague is at work. The text is built line by line, each ending in a line break.
Outcome Status(const RunContext& run) {
  Outcome failed;
  const auto config = LoadConfig(run, "status", failed);
  if (!config) return failed;
  const LeagueState state = LoadState(run);
  std::string out = Line("League", config->leagueName);
  out += Line("This board", config->boardName + " (" + AddressText(config->board) + (config->IsHub() ? ", the hub)" : ")"));
  if (!config->IsHub()) {
    out += Line("Hub", AddressText(config->hub));
    // An empty sentWhen stands for a board that has not sent yet; the other sent fields mean
    // nothing then.
    out += Line("Last sent", state.sentWhen.empty() ? "never"
                                                     : state.sentWhen + ": " + state.sentFile + ", " + state.sentMonth + ", " +
                                                           std::to_string(state.sentPlayers) + " players");
  } else {
    out += Line("Members", std::to_string(config->members.size()));
    for (const Member& m : config->members) {
      std::string seen = "nothing received yet";
      for (const SenderMark& mark : state.newest)
        if (mark.from == m.address) seen = "newest " + mark.month + ", sequence " + std::to_string(mark.sequence);
      // Tested after the marks so that it overrides them: the hub is in its own member list, but
      // Send makes no score file for it.
      if (m.address == config->board) seen = "this board";
      out += Line("  " + AddressText(m.address), m.boardName + ": " + seen);
    }
    // The empty case has to be caught first, as back() needs at least one element.
    std::string closed = state.closed.empty() ? "none" : state.closed.back();
    out += Line("Last month closed", closed);
  }
  out += Line("Standings installed", state.receivedWhen.empty() ? "none"
                                                                  : state.receivedWhen + ": " + state.installedMonth +
                                                                        ", sequence " + std::to_string(state.installedSequence));
  std::vector<std::string> waiting;
  for (const auto& entry : DoorListFiles(OutFolder(run))) waiting.push_back(entry.name);
  out += Line("Waiting in outbound", Names(waiting));
  // What a board waits for depends on its part: the hub collects score files, a member receives
  // standings.
  std::vector<std::string> inbound = InboundFiles(*config, config->IsHub() ? 'S' : 'L');
  out += Line("Waiting in inbound", Names(inbound));
  out += Line("Moved aside", std::to_string(DoorListFiles(Joined(config->inbound, "bad")).size()) + " file(s) in " +
                                 Joined(config->inbound, "bad"));
  if (!config->warning.empty()) out += Line("Warning", config->warning);
  // A missing folder is a warning line and not a failure, so the rest of the report still appears
  // and the exit code stays kOk.
  if (!DoorIsFolder(config->outbound)) out += Line("Warning", "the outbound " + config->outbound + " does not exist");
  if (!DoorIsFolder(config->inbound)) out += Line("Warning", "the inbound " + config->inbound + " does not exist");
  // Drops the line break that the last Line call added. The text cannot be empty here, since the
  // League line is written unconditionally.
  out.pop_back();
  return {kOk, out};
}

}  // namespace league
