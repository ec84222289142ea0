// cbleague hub: the members' score files checked and kept, the month's league standings merged
// and handed to the mailer for every member; a month gone by closed with its final standings.
#include <algorithm>
#include <map>

#include "doorkit/files.h"
#include "league/league_run.h"
#include "league/merge.h"
#include "league/run_support.h"
#include "standings/winners_history.h"

namespace league {
namespace {

constexpr std::size_t kFirstPlaces = 100;  // every board gets these, and its own players' places

// Gives one file per board and month: "2024-05." followed by the board's eight characters. A
// board's newer file for a month so replaces its older one. StoredMonths and ForgetOldMonths read
// the month back from the first seven characters, so the name must go on starting with it.
std::string StorePath(const RunContext& run, std::string_view month, const FtnAddress& board) {
  return Joined(HubStore(run), std::string(month) + "." + BoardFileStem(board));
}

// Why a member's file may not change anything, or empty when it is good.
std::string Refusal(const RunContext& run, const LeagueConfig& config, LeagueState& state, const std::string& name,
                    const std::string& bytes, std::optional<ScoreFile>& file, std::string& sender) {
  // The order of the checks matters: the From line has to be read first, because it decides whose
  // key the signature is checked with. `sender` is set as soon as the header can be read, so a
  // refusal further down can name the board.
  std::string why;
  const auto header = PeekHeader(bytes, why);
  if (!header) return why;
  sender = AddressText(header->from);
  if (header->kind != FileKind::kScores) return "not a score file";
  const Member* member = config.FindMember(header->from);
  if (!member || member->key.empty()) return "not a member of the league";
  if (!SignatureValid(bytes, member->key)) return "its signature does not match (changed on the way, or another key)";
  if (!(header->to == config.board)) return "meant for " + AddressText(header->to) + ", not this hub";
  if (header->leagueName != config.leagueName) return "of another league (" + header->leagueName + ")";
  if (name.substr(0, 8) != BoardFileStem(header->from)) return "its name is not the one of its sender's files";
  // A board whose clock has turned to the next month already may be a day ahead of the hub.
  if (header->month > NextMonth(MonthText(run.now))) return "of a month to come (" + header->month + ")";
  // Months are compared as text, which works because "yyyy-mm" sorts by time. With the hub in
  // 2024-06, files of 2024-05 to 2024-07 pass, while 2024-04 is refused even if it is not marked
  // closed, since the month after it, 2024-05, is already past.
  if (state.IsClosed(header->month) || NextMonth(header->month) < MonthText(run.now))
    return "of a month already closed (" + header->month + ")";
  file = ReadScoreFile(bytes, why);
  if (!file) return why;
  // One mark per sender covers all months, and an equal sequence is refused too, so the same file
  // delivered twice is taken once. A sender without a mark passes with any sequence.
  const SenderMark* mark = state.MarkOf(header->from);
  if (mark && header->sequence <= mark->sequence)
    return "a replay: sequence " + std::to_string(header->sequence) + " is not newer than " + std::to_string(mark->sequence);
  return {};
}

// Takes the score files in the inbound; the months that changed.
std::vector<std::string> TakeScoreFiles(const RunContext& run, const LeagueConfig& config, LeagueState& state) {
  std::vector<std::string> changed;
  for (const std::string& name : InboundFiles(config, 'S')) {
    const std::string path = Joined(config.inbound, name);
    const auto bytes = DoorReadFile(path, kMostFileBytes + 1);
    if (!bytes) continue;
    std::optional<ScoreFile> file;
    std::string sender = "unknown";
    const std::string why = Refusal(run, config, state, name, *bytes, file, sender);
    if (!why.empty()) {
      MoveAside(run, config, "hub", name, sender, why);
      continue;
    }
    const FileHeader& h = file->header;
    // The file is stored before its mark is set and the inbound copy removed. If the mark came
    // first, a failed write would leave a file that the next run refuses as a replay.
    if (!DoorReplaceFile(StorePath(run, h.month, h.from), *bytes)) continue;  // stays for the next run
    // The later month stays in the mark, because a newer sequence can carry an older month: after
    // a 2024-06 file with sequence 8, a late 2024-05 file with sequence 9 gives sequence 9 and
    // month 2024-06. AllLastFilesIn depends on that month not going back.
    if (SenderMark* mark = state.MarkOf(h.from)) *mark = {h.from, h.sequence, std::max(mark->month, h.month)};
    else state.newest.push_back({h.from, h.sequence, h.month});
    Log(run, "hub", "took " + name + " from " + AddressText(h.from) + ": " + std::to_string(file->players.size()) +
                        " players of " + h.month + ", sequence " + std::to_string(h.sequence));
    DoorRemoveFile(path);
    changed.push_back(h.month);
  }
  return changed;
}

// The hub's own board, when it plays: its players enter as a member's file would.
bool TakeOwnBoard(const RunContext& run, const LeagueConfig& config, LeagueState& state, std::vector<std::string>& changed) {
  if (!config.FindMember(config.board)) return true;
  auto scores = ReadBoardScores(run, config);
  if (!scores) return false;
  if (state.IsClosed(scores->header.month)) return true;
  // Unchanged players change no standings: the file kept stays, with its time.
  const std::string path = StorePath(run, scores->header.month, config.board);
  std::string why;
  const auto kept = ReadScoreFile(DoorReadFile(path, kMostFileBytes).value_or(""), why);
  const auto samePlayers = [](const ScoreFile& a, const ScoreFile& b) {
    // The final flag counts as a change even with the same players, so the file written after the
    // month's end can replace the earlier one. The written time is left out, or a new time alone
    // would send the standings again.
    if (a.players.size() != b.players.size() || a.header.final != b.header.final) return false;
    for (std::size_t i = 0; i < a.players.size(); ++i)
      if (a.players[i].money != b.players[i].money || a.players[i].name != b.players[i].name) return false;
    return true;
  };
  if (kept && samePlayers(*kept, *scores)) return true;
  scores->header.sequence = NextSequence(state, run.now);
  if (!DoorReplaceFile(path, SignedScoreFile(*scores, ""))) return false;
  changed.push_back(scores->header.month);
  return true;
}

// The two lists run in parallel: files[i] belongs to members[i]. The pointers lead into
// config.members, so that list must not change while a MonthScores is in use.
struct MonthScores {
  std::vector<ScoreFile> files;  // one per member, the newest
  std::vector<const Member*> members;
};

// Goes through the member list, not the folder, so files of boards no longer listed stay out of
// the ranking. A member without a readable file is left out of both lists, which keeps their
// indexes in step.
MonthScores Stored(const RunContext& run, const LeagueConfig& config, std::string_view month) {
  MonthScores scores;
  for (const Member& member : config.members) {
    const auto bytes = DoorReadFile(StorePath(run, month, member.address), kMostFileBytes);
    std::string why;
    if (!bytes) continue;
    if (auto file = ReadScoreFile(*bytes, why)) {
      scores.files.push_back(std::move(*file));
      scores.members.push_back(&member);
    }
  }
  return scores;
}

// The months with score files kept, oldest first.
std::vector<std::string> StoredMonths(const RunContext& run) {
  std::vector<std::string> months;
  for (const auto& entry : DoorListFiles(HubStore(run)))
    if (entry.name.size() > 8 && IsMonth(entry.name.substr(0, 7))) months.push_back(entry.name.substr(0, 7));
  std::sort(months.begin(), months.end());
  months.erase(std::unique(months.begin(), months.end()), months.end());
  return months;
}

// Whether every member's last file of the month is in: a file written once the month was over,
// or a later month's file.
bool AllLastFilesIn(const LeagueConfig& config, const LeagueState& state, const MonthScores& scores,
                    std::string_view month) {
  for (const Member& member : config.members) {
    if (member.address == config.board) continue;  // the hub's own board closes with the month
    const auto kept = std::find(scores.members.begin(), scores.members.end(), &member);
    if (kept != scores.members.end() && scores.files[static_cast<std::size_t>(kept - scores.members.begin())].header.final)
      continue;
    const auto marks = std::find_if(state.newest.begin(), state.newest.end(),
                                    [&](const SenderMark& m) { return m.from == member.address; });
    // A member without a final file must have moved on: for 2024-05 its mark has to show 2024-06
    // or later. A member that has sent nothing at all holds the month open until the grace days
    // are over.
    if (marks == state.newest.end() || marks->month <= month) return false;
  }
  return true;
}

void RecordWinner(const RunContext& run, std::string_view month, const std::vector<RankedPlayer>& ranked) {
  if (ranked.empty()) return;
  const std::string path = Joined(LeagueFolder(run), "WINNERS.DAT");
  const auto old = DoorReadFile(path, standings::kHistorySize).value_or("");
  standings::History history =
      standings::DecodeHistory(std::span(reinterpret_cast<const unsigned char*>(old.data()), old.size()));
  const standings::LeaguePlace& first = ranked.front().place;
  std::string entry = std::string(month) + "  " + first.name + " (" + first.board + ")  " + std::to_string(first.money);
  entry.resize(std::min<std::size_t>(entry.size(), 59));
  // Distribute records the winner before Hub saves its state, so the same month can be closed
  // again after a failed save; this test keeps its entry from being added twice.
  if (standings::RecordsMonth(history, entry)) return;
  const auto bytes = standings::EncodeHistory(standings::Rotated(history, entry));
  DoorReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The month's standings to every member (and installed here when the hub plays). False when a
// member's could not be handed to the mailer, `failed` then saying why.
bool Distribute(const RunContext& run, const LeagueConfig& config, LeagueState& state, std::string_view month,
                bool final, Outcome& failed, std::size_t& players) {
  const MonthScores scores = Stored(run, config, month);
  std::vector<BoardScores> boards;
  for (std::size_t i = 0; i < scores.files.size(); ++i) boards.push_back({&scores.files[i], scores.members[i]->boardName});
  const std::vector<RankedPlayer> ranked = RankPlayers(boards);
  players = ranked.size();
  bool allHanded = true;
  for (const Member& member : config.members) {
    const auto at = std::find(scores.members.begin(), scores.members.end(), &member);
    // The index in `boards` equals the one in `scores`. A member with no stored file gets
    // boards.size(), which is no board's index, so no places count as its own.
    const std::size_t board = at == scores.members.end() ? boards.size() : static_cast<std::size_t>(at - scores.members.begin());
    StandingsFile file;
    // A standings file's Board line names the board it is for, as its places do.
    file.header = {FileKind::kStandings, config.board, member.address, config.leagueName, member.boardName,
                   std::string(month), WrittenText(run.now), NextSequence(state, run.now), final};
    // League, month and final flag must be the same here as in the header, since ReadStandingsFile
    // rebuilds the table's heading from the header alone.
    file.table = {config.leagueName, std::string(month), member.boardName, final, PlacesFor(ranked, board, kFirstPlaces)};
    if (member.address == config.board) {
      // An older month does not replace newer standings: once 2024-06 is installed, closing
      // 2024-05 sends it to the members but leaves the hub's own standings alone.
      if (month >= state.installedMonth) {
        if (!InstallStandings(run, config, SignedStandingsFile(file, ""), file.table)) {
          failed = {kFileError, "cannot install the league standings in " + run.folder};
          allHanded = false;
        }
        state.installedMonth = std::string(month);
        state.installedSequence = file.header.sequence;
        state.receivedWhen = WrittenText(run.now);
      }
      continue;
    }
    const std::string name = LeagueFileName(member.address, 'L', month);
    const Outcome handed = HandToMailer(run, config, member.address, name, SignedStandingsFile(file, member.key));
    if (handed.exitCode != kOk) {
      Log(run, "hub", handed.message);
      failed = handed;
      allHanded = false;
    }
  }
  if (final && allHanded) RecordWinner(run, month, ranked);
  return allHanded;
}

// The score files of closed months beyond the newest twelve go, as do their marks.
void ForgetOldMonths(const RunContext& run, LeagueState& state) {
  constexpr std::size_t kKeptMonths = 12;
  std::vector<std::string> closed = state.closed;
  std::sort(closed.begin(), closed.end());
  if (closed.size() <= kKeptMonths) return;
  // With 14 months closed, the sorted index 14 - 12 = 2 is the oldest kept, and the two before it
  // go. Their marks are no longer needed, because Refusal turns such old months away by the
  // calendar.
  const std::string oldestKept = closed[closed.size() - kKeptMonths];
  for (const auto& entry : DoorListFiles(HubStore(run)))
    if (entry.name.size() > 8 && entry.name.substr(0, 7) < oldestKept) DoorRemoveFile(Joined(HubStore(run), entry.name));
  std::erase_if(state.closed, [&](const std::string& month) { return month < oldestKept; });
}

}  // namespace

Outcome Hub(const RunContext& run) {
  Outcome failed;
  const auto config = LoadConfig(run, "hub", failed);
  if (!config) return failed;
  if (!config->IsHub()) return {kBadSetup, std::string(kLeagueConfigFile) + ": BoardAddress is not HubAddress: this board is no hub"};
  if (!InboundThere(*config, failed)) return failed;
  // The lock comes before LoadState because the state is read, changed in memory and written back
  // at the end; two runs at once would lose each other's marks.
  const auto lock = LockRun(run);
  if (!lock) return {kBusy, "another cbleague runs in " + run.folder + ": try again later"};
  if (!DoorMakeFolders(HubStore(run))) return {kFileError, HubStore(run) + ": cannot be made"};
  LeagueState state = LoadState(run);
  std::vector<std::string> changed = TakeScoreFiles(run, *config, state);
  if (!TakeOwnBoard(run, *config, state, changed)) return {kFileError, "CB-USER.DAT in " + run.folder + " cannot be read"};
  const std::string thisMonth = MonthText(run.now);
  std::string done;
  failed = {};
  for (const std::string& month : StoredMonths(run)) {
    if (state.IsClosed(month)) continue;
    std::size_t players = 0;
    if (month < thisMonth) {
      char graceEnd[32];
      // The grace days are the first days of the next month. With graceDays 3 the suffix is "-04",
      // so 2024-05 closes from 2024-06-04 on, the dates being compared as text; before that it
      // closes once AllLastFilesIn agrees.
      std::snprintf(graceEnd, sizeof graceEnd, "-%02d", config->graceDays + 1);
      const bool graceOver = WrittenText(run.now).substr(0, 10) >= NextMonth(month) + graceEnd;
      if (!graceOver && !AllLastFilesIn(*config, state, Stored(run, *config, month), month)) continue;
      // A month is marked closed only when all its files were handed over. Otherwise it stays
      // open, its winner is not recorded yet, and the next run sends the final standings to all
      // members again.
      if (!Distribute(run, *config, state, month, true, failed, players)) continue;
      state.closed.push_back(month);
      Log(run, "hub", "closed " + month + ": final standings of " + std::to_string(players) + " players sent");
      done += (done.empty() ? "" : "; ") + std::string("closed ") + month + " (" + std::to_string(players) + " players)";
    } else if (std::find(changed.begin(), changed.end(), month) != changed.end()) {
      Distribute(run, *config, state, month, false, failed, players);
      Log(run, "hub", "standings of " + month + ": " + std::to_string(players) + " players, sent to " +
                          std::to_string(config->members.size()) + " boards");
      done += (done.empty() ? "" : "; ") + std::string("standings of ") + month + " (" + std::to_string(players) + " players)";
    }
  }
  ForgetOldMonths(run, state);
  if (!SaveState(run, state)) return {kFileError, "league/STATE in " + run.folder + " cannot be written"};
  // A failed hand-over is reported only after the state is saved, so the marks of files already
  // taken and the months closed are kept.
  if (failed.exitCode != kOk) return failed;
  return {kOk, done.empty() ? "nothing new from the members" : done};
}

}  // namespace league
