// cbleague send: this board's month in a signed score file, handed to the mailer for the hub.
#include "league/league_run.h"
#include "league/run_support.h"

namespace league {

// The order is read, hand over, record: league/STATE takes the new number and the file's details
// only after HandToMailer has succeeded, so a failed hand-off leaves the previous send on record
// and status goes on showing that one.
Outcome Send(const RunContext& run) {
  Outcome failed;
  const auto config = LoadConfig(run, failed);
  if (!config) return failed;
  if (config->IsHub()) return {kOk, "this board is the hub: its players enter the standings with cbleague hub"};
  // Taken before the state is read and held until the function returns, so that no other cbleague
  // that honours the lock can change league/STATE between this load and the save further down.
  const auto lock = LockRun(run);
  if (!lock) return {kBusy, "another cbleague runs in " + run.folder + ": try again later"};
  LeagueState state = LoadState(run);
  auto scores = ReadBoardScores(run, *config);
  if (!scores) return {kFileError, "CB-USER.DAT in " + run.folder + " cannot be read"};
  scores->header.sequence = state.sequence + 1;
  const std::string name = LeagueFileName(config->board, 'S', scores->header.month);
  // Signing waits until the header holds its sequence number, because the signed bytes are built
  // from the scores as they stand here.
  Outcome handed = HandToMailer(run, *config, config->hub, name, SignedScoreFile(*scores, config->hubKey));
  if (handed.exitCode != kOk) {
    Log(run, "send", handed.message);
    return handed;
  }
  state.sequence = scores->header.sequence;
  state.sentWhen = scores->header.written;
  state.sentMonth = scores->header.month;
  state.sentPlayers = scores->players.size();
  state.sentFile = name;
  if (!SaveState(run, state)) return {kFileError, "league/STATE in " + run.folder + " cannot be written"};
  const std::string done = "sent " + name + ": " + std::to_string(scores->players.size()) + " players of " +
                           scores->header.month + (scores->header.final ? " (the month's last)" : "") + ", sequence " +
                           std::to_string(scores->header.sequence) + ", for " + AddressText(config->hub);
  Log(run, "send", done);
  return {kOk, done};
}

}  // namespace league
