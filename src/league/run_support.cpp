/*
 * Holds what the commands share: paths in the game's folder, times as text, the configuration, the
 * run lock, the saved state, and the ways files come in and go out. A run loads the configuration
 * first, then takes the lock, and only then loads the state. Scores are gathered from the door's
 * player file under its own lock, and outgoing files pass through HandToMailer to the outbound.
 * Waiting for other programs is done by one retry loop with a time limit.
 */
#include "league/run_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "doorkit/files.h"
#include "league/league_bulletins.h"
#include "league/outbound.h"
#include "standings/player_record.h"
#include "standings/standings_table.h"

namespace league {
namespace {

// Bounds the configuration and the STATE file alike.
constexpr std::size_t kMostConfigBytes = 1 << 20;
// The reading loop tests this before each block, so the bytes held can pass it by less than one
// block.
constexpr std::size_t kMostPlayerFileBytes = 64u << 20;

// Tries `attempt` until it gives something other than `again`, for up to `seconds`.
template <typename Attempt, typename Result>
Result Retried(Attempt attempt, Result again, int seconds) {
  // The steady clock keeps the wait right when the system time is changed. The attempt is made at
  // least once, even with 0 seconds, and when time runs out the last `again` is returned.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    Result result = attempt();
    if (result != again || std::chrono::steady_clock::now() >= until) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Opens a shared file under its lock, trying again for up to `seconds` while another program
// (a node of the door) holds it.
DoorSharedOpen OpenRetried(const std::string& path, const DoorFileAccess& access, int seconds) {
  DoorSharedOpen open;
  // Retried compares only the result code, so the open file itself is kept in `open` outside the
  // loop. Any result but kBusy, such as a missing file, ends the wait at once.
  Retried(
      [&] {
        open = DoorTryOpenSharedFile(path, access);
        return open.result;
      },
      DoorFileResult::kBusy, seconds);
  return open;
}

// Only the first eight characters are tested; what follows them is the caller's to check.
bool HexStem(std::string_view name) {
  if (name.size() < 8) return false;
  return std::all_of(name.begin(), name.begin() + 8, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  });
}

// "MM-DD-YYYY" with %2d fields, as the player file's header holds its last date: "2026-12".
std::optional<std::string> MonthOfDate(std::string_view date) {
  int month = 0, day = 0, year = 0;
  // %d skips leading blanks, so " 3- 5-2026" gives "2026-03". A date with month 0 or 13 scans well
  // but is turned down by IsMonth.
  if (std::sscanf(std::string(date).c_str(), "%d-%d-%d", &month, &day, &year) != 3) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  return IsMonth(text) ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

// An empty folder gives the name alone, and a folder that ends in a separator gets no second one.
// Where both kinds of slash occur, "/" is added.
std::string Joined(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  const char last = folder.back();
  // A folder written with backslashes (Windows) goes on with them: the mailer reads the flow
  // file's paths as the system writes them.
  const char separator = folder.find('/') == std::string::npos && folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder + (last == '/' || last == '\\' ? "" : std::string(1, separator)) + std::string(name);
}
std::string LeagueFolder(const RunContext& run) { return Joined(run.folder, "league"); }
std::string OutFolder(const RunContext& run) { return Joined(LeagueFolder(run), "out"); }
std::string HubStore(const RunContext& run) { return Joined(LeagueFolder(run), "hub"); }

std::string WrittenText(const std::tm& t) {
  char text[80];
  // std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026-12. The fixed
  // widths make texts sort in the order of time, on which the comparisons of months and of written
  // times rest.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return text;
}

std::string MonthText(const std::tm& t) { return WrittenText(t).substr(0, 7); }

// Takes a month in the form "2026-12", which gives "2027-01"; std::stoi throws where there are no
// digits.
std::string NextMonth(std::string_view month) {
  int year = std::stoi(std::string(month.substr(0, 4))), number = std::stoi(std::string(month.substr(5, 2)));
  if (++number > 12) {
    number = 1;
    ++year;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", year, number);
  return text;
}

void Log(const RunContext& run, std::string_view command, std::string_view text) {
  std::string line = WrittenText(run.now) + "  cbleague " + std::string(command) + "  ";
  // Names from other boards are checked as text, but a log line stays one line whatever it holds.
  for (const char c : text) line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c);
  DoorAppendToFile(DoorResolveFileName(Joined(run.folder, "LEAGUE.LOG")), line + "\n");
}

// `failed` is filled only when nothing is returned. A warning does not stop the run: it is logged
// under the command's name and stays in the configuration.
std::optional<LeagueConfig> LoadConfig(const RunContext& run, std::string_view command, Outcome& failed) {
  const std::string path = DoorResolveFileName(Joined(run.folder, kLeagueConfigFile));
  const auto text = DoorReadFile(path, kMostConfigBytes);
  if (!text) {
    failed = {kBadSetup, std::string(kLeagueConfigFile) + ": cannot be read: " + DoorWhyUnreadable(path)};
    return std::nullopt;
  }
  ConfigResult read = ReadLeagueConfig(*text, kLeagueConfigFile);
  if (!read.config) failed = {kBadSetup, read.error};
  else if (DoorEveryoneMayRead(path)) read.config->warning = std::string(kLeagueConfigFile) +
                                                               " holds the league's keys and every user may read it: chmod o-r " + path;
  if (read.config && !read.config->warning.empty()) Log(run, command, read.config->warning);
  return read.config;
}

// The caller must keep the returned file for as long as it needs the lock. Null means that the
// folder could not be made or that the lock could not be had within 30 seconds.
std::unique_ptr<DoorLockedFile> LockRun(const RunContext& run) {
  if (!DoorMakeFolders(LeagueFolder(run))) return nullptr;
  return OpenRetried(Joined(LeagueFolder(run), "LOCK"), {.write = true, .create = true}, 30).file;
}

std::uint64_t NextSequence(LeagueState& state, const std::tm& now) {
  // std::mktime normalizes the time it is given, so it works on a copy.
  std::tm local = now;
  const std::time_t seconds = std::mktime(&local);
  const std::uint64_t clock = seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
  // Numbers rise even when the clock stands still or goes back, because the saved number plus one
  // is the least. With 17 saved and a clock of 1800000000 the next is 1800000000, and a second
  // call in that second gives 1800000001. Should STATE be lost, the clock still puts new numbers
  // above those taken from it earlier.
  state.sequence = std::max(state.sequence + 1, clock);
  return state.sequence;
}

LeagueState LoadState(const RunContext& run) {
  // A missing file reads as empty text and gives a fresh state, which is how a first run begins.
  return ReadState(DoorReadFile(Joined(LeagueFolder(run), "STATE"), kMostConfigBytes).value_or(""));
}

bool SaveState(const RunContext& run, const LeagueState& state) {
  return DoorReplaceFile(Joined(LeagueFolder(run), "STATE"), StateText(state));
}

std::optional<ScoreFile> ReadBoardScores(const RunContext& run, const LeagueConfig& config) {
  ScoreFile file;
  FileHeader& h = file.header;
  h.kind = FileKind::kScores;
  h.from = config.board;
  h.to = config.hub;
  h.leagueName = config.leagueName;
  h.boardName = config.boardName;
  h.written = WrittenText(run.now);
  // This month is the default, kept when there is no player file or its header holds no usable
  // date.
  h.month = MonthText(run.now);
  // The open takes only a regular file: a link or a FIFO planted at the name is refused.
  const DoorSharedOpen open = OpenRetried(Joined(run.folder, standings::kPlayerFileName), {.read = true}, 20);
  // No player file is no error: the result is a score file with no players, while a file that
  // cannot be opened gives nothing.
  if (open.result == DoorFileResult::kNotFound) return file;  // no caller yet this month
  if (!open) return std::nullopt;
  DoorLockedFile* players = open.file.get();
  std::string bytes;
  char block[65536];
  while (bytes.size() < kMostPlayerFileBytes) {
    const std::size_t got = players->Read(block, sizeof block);
    if (got == 0) break;
    bytes.append(block, got);
  }
  // Closed before the records are decoded, so that the door's nodes wait only for the reading.
  players->Close();
  standings::PlayerRecordBytes record{};
  // Steps by whole records; an incomplete one at the end is ignored. The first record is the
  // header and never becomes a player.
  for (std::size_t at = 0; at + record.size() <= bytes.size(); at += record.size()) {
    std::copy_n(bytes.data() + at, record.size(), reinterpret_cast<char*>(record.data()));
    const standings::PlayerRecord player = standings::DecodePlayerRecord(record);
    if (at == 0) {
      // The header's date is the player file's month, which ends when the door closes it.
      if (const auto month = MonthOfDate(player.lastPlayDate.view())) h.month = *month;
      continue;
    }
    // Players without money are left out, and the test must come before the cast below, which
    // would turn a negative sum into a huge one. Past kMostPlayers the remaining records are
    // passed over.
    if (player.totalMoney <= 0 || file.players.size() >= kMostPlayers) continue;
    std::string name = standings::ShownName(player.playerName.view());
    if (name.empty()) name = "?";
    file.players.push_back({static_cast<std::uint32_t>(player.totalMoney), name});
  }
  // A player file of a month gone by holds that month's last standings.
  h.final = h.month < MonthText(run.now);
  return file;
}

bool InboundThere(const LeagueConfig& config, Outcome& failed) {
  if (DoorIsFolder(config.inbound)) return true;
  failed = {kBadSetup, std::string(kLeagueConfigFile) + ": Inbound: " + config.inbound + " is no folder"};
  return false;
}

std::vector<std::string> InboundFiles(const LeagueConfig& config, char kind) {
  std::vector<DoorFolderEntry> entries = DoorListFiles(config.inbound);
  // Oldest first, so that files which waited together are handled in the order they came.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.modifiedNs < b.modifiedNs; });
  // Takes names such as 00fa000a.LC6 for kind 'L': eight hex digits, a dot, the kind and at least
  // two more characters. Setting bit 0x20 makes the kind's letter match in either case, as mailers
  // may change the case of names.
  std::vector<std::string> names;
  for (const auto& e : entries)
    if (HexStem(e.name) && e.name.size() >= 12 && e.name[8] == '.' && (e.name[9] | 0x20) == (kind | 0x20))
      names.push_back(e.name);
  return names;
}

void MoveAside(const RunContext& run, const LeagueConfig& config, std::string_view command, const std::string& name,
               std::string_view sender, std::string_view reason) {
  const std::string bad = Joined(config.inbound, "bad");
  DoorMakeFolders(bad);
  std::string target = Joined(bad, name);
  // Each failed move leads to the next name: 00fa000a.LC6, then 00fa000a.LC6.1, then
  // 00fa000a.LC6.2.
  for (int n = 1; n < 1000 && !DoorMoveFile(Joined(config.inbound, name), target); ++n)
    target = Joined(bad, name + "." + std::to_string(n));
  Log(run, command, "moved " + name + " (from " + std::string(sender) + ") to " + target + ": " + std::string(reason));
}

std::string LeagueFileName(const FtnAddress& board, char kind, std::string_view month) {
  // One character holds the month, with A, B and C for October to December, and one the last digit
  // of the year: kind 'L' and "2026-12" end in ".LC6". The month must be a valid one, since its
  // number is used as an index here.
  static constexpr char kMonths[] = "0123456789ABC";
  const int number = std::stoi(std::string(month.substr(5, 2)));
  return BoardFileStem(board) + "." + kind + kMonths[number] + month[3];
}

Outcome HandToMailer(const RunContext& run, const LeagueConfig& config, const FtnAddress& to, const std::string& name,
                     std::string_view bytes) {
  // The mailer's outbound is the mailer's to make: a folder that is not there is a wrong setting.
  if (!DoorIsFolder(config.outbound))
    return {kBadSetup, std::string(kLeagueConfigFile) + ": Outbound: " + config.outbound + " is no folder"};
  if (!DoorMakeFolders(OutFolder(run))) return {kFileError, OutFolder(run) + ": cannot be made"};
  const std::string path = Joined(OutFolder(run), name);
  const Handed handed = Retried(
      [&] {
        // The bytes are written inside QueueForMailer's callback, under the destination's busy
        // flag, so that a file of this name queued earlier is not replaced while the mailer sends
        // it. While the flag is held elsewhere nothing is written, and the whole step is tried
        // again. The hub's zone is taken as the one the outbound serves.
        return QueueForMailer(config.outbound, config.hub.zone, to, path, [&] {
          return DoorReplaceFile(path, bytes);
        });
      },
      Handed::kBusy, run.busyWaitSeconds);
  switch (handed) {
    case Handed::kQueued: return {kOk, name};
    case Handed::kBusy:
      return {kBusy, "the mailer is busy with " + AddressText(to) + " (" +
                         OutboundPath(config.outbound, config.hub.zone, to, "bsy") + "): try again later"};
    case Handed::kFailed: break;
  }
  return {kFileError, "cannot write " + path + " or its flow file in " + config.outbound};
}

bool InstallStandings(const RunContext& run, const LeagueConfig& config, std::string_view fileBytes,
                      const standings::LeagueTable& table) {
  // The bytes go in as they were passed, not rebuilt from `table`, so the signature line still
  // fits the text. The bulletins come second, made from the parsed table; a failure of either step
  // gives false, and the new standings file may then already be in place.
  if (!DoorReplaceFile(DoorResolveFileName(Joined(run.folder, standings::kLeagueStandingsFile)), fileBytes))
    return false;
  return WriteLeagueBulletins(run, config, table);
}

}  // namespace league
