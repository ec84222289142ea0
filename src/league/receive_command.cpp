// cbleague receive: the hub's newest league standings, checked and installed in the game's folder.
#include "doorkit/files.h"
#include "league/league_run.h"
#include "league/run_support.h"

namespace league {
namespace {

// Why the file may not change anything, or empty when it is good.
std::string Refusal(const RunContext& run, const LeagueConfig& config, LeagueState& state, const std::string& name,
                    const std::string& bytes, std::optional<StandingsFile>& file, std::string& sender) {
  // The checks run from cheap claims to full reading: the header tells who claims to have written
  // the file, the signature then proves it, and only after that are the places parsed. An empty
  // result means `file` is set.
  std::string why;
  const auto header = PeekHeader(bytes, why);
  if (!header) return why;
  // Set before the other checks, so that the log can name the claimed sender of a file refused by
  // them.
  sender = AddressText(header->from);
  if (header->kind != FileKind::kStandings) return "not a standings file";
  if (!(header->from == config.hub)) return "not from the hub " + AddressText(config.hub);
  if (!SignatureValid(bytes, config.hubKey)) return "its signature does not match (changed on the way, or another key)";
  if (!(header->to == config.board)) return "meant for " + AddressText(header->to) + ", not this board";
  if (header->leagueName != config.leagueName) return "of another league (" + header->leagueName + ")";
  if (name.substr(0, 8) != BoardFileStem(config.board)) return "its name is not the one of this board's files";
  // Months compare as text because year and month have fixed widths. One month ahead is let
  // through, for clocks and time zones that differ: in 2026-12 a file of 2027-01 passes and one of
  // 2027-02 does not.
  if (header->month > NextMonth(MonthText(run.now))) return "of a month to come (" + header->month + ")";
  file = ReadStandingsFile(bytes, why);
  if (!file) return why;
  const SenderMark* mark = state.MarkOf(config.hub);
  // Without a mark, as before the first file from the hub, each sequence number is new.
  if (mark && header->sequence <= mark->sequence)
    return "a replay: sequence " + std::to_string(header->sequence) + " is not newer than " + std::to_string(mark->sequence);
  return {};
}

}  // namespace

Outcome Receive(const RunContext& run) {
  Outcome failed;
  const auto config = LoadConfig(run, "receive", failed);
  if (!config) return failed;
  if (config->IsHub()) return {kOk, "this board is the hub: cbleague hub installs its standings"};
  if (!InboundThere(*config, failed)) return failed;
  // The lock is taken before the state is read and held to the end, so that two runs do not both
  // start from the same marks.
  const auto lock = LockRun(run);
  if (!lock) return {kBusy, "another cbleague runs in " + run.folder + ": try again later"};
  LeagueState state = LoadState(run);
  int installed = 0, refused = 0;
  std::string last;
  // Files come oldest first by modification time, so several waiting standings are normally taken
  // in the order of their sequence numbers.
  for (const std::string& name : InboundFiles(*config, 'L')) {
    const std::string path = Joined(config->inbound, name);
    const auto bytes = DoorReadFile(path, kMostFileBytes + 1);
    // A file that cannot be read now stays in the inbound for a later run.
    if (!bytes) continue;
    std::optional<StandingsFile> file;
    std::string sender = "unknown";
    const std::string why = Refusal(run, *config, state, name, *bytes, file, sender);
    if (!why.empty()) {
      MoveAside(run, *config, "receive", name, sender, why);
      ++refused;
      continue;
    }
    const FileHeader& h = file->header;
    // The mark's sequence moves on with each file taken, but its month never goes back: final
    // standings of 2026-11 may follow the first ones of 2026-12.
    if (SenderMark* mark = state.MarkOf(config->hub)) *mark = {config->hub, h.sequence, std::max(mark->month, h.month)};
    else state.newest.push_back({config->hub, h.sequence, h.month});
    // The newest month is shown; the final standings of an earlier one are taken and logged.
    if (h.month >= state.installedMonth) {
      // On failure the file is still in the inbound and its mark is not yet saved, so the next run
      // can take it again.
      if (!InstallStandings(run, *config, *bytes, file->table))
        return {kFileError, "cannot install the league standings in " + run.folder};
      state.installedMonth = h.month;
      state.installedSequence = h.sequence;
      state.receivedWhen = WrittenText(run.now);
      ++installed;
    }
    last = "standings of " + h.month + (h.final ? " (final)" : "") + ", " + std::to_string(file->table.places.size()) +
           " places, sequence " + std::to_string(h.sequence);
    Log(run, "receive", "took " + name + ": " + last);
    DoorRemoveFile(path);
    // Saved after each file rather than once at the end, so that a failure at a later file does
    // not undo the marks of those before it.
    if (!SaveState(run, state)) return {kFileError, "league/STATE in " + run.folder + " cannot be written"};
  }
  if (installed + refused == 0 && last.empty()) return {kOk, "nothing new from the hub"};
  // When only standings of earlier months came, nothing was installed but `last` is set, and the
  // message says "took".
  std::string done = installed ? "installed " + last : "took " + last;
  if (last.empty()) done = "nothing installed";
  if (refused) done += "; " + std::to_string(refused) + " file(s) moved to " + Joined(config->inbound, "bad");
  return {kOk, done};
}

}  // namespace league
