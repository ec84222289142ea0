#pragma once
// What the commands share: the league's paths in the game's folder, the log, the run's lock,
// times as files write them, and the player file read as the door reads it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/shared_files.h"
#include "league/league_config.h"
#include "league/league_files.h"
#include "league/league_run.h"
#include "league/league_state.h"
#include "standings/league_table.h"

namespace league {

std::string Joined(const std::string& folder, std::string_view name);
std::string LeagueFolder(const RunContext& run);  // league/ in the game's folder
std::string OutFolder(const RunContext& run);     // league/out: files waiting for the mailer
std::string HubStore(const RunContext& run);  // league/hub: "2026-12.STEM", each member's newest of a month

// "2026-12-24 23:00:00" and "2026-12" of a local time.
std::string WrittenText(const std::tm& time);
std::string MonthText(const std::tm& time);
// The month after "2026-12": "2027-01".
std::string NextMonth(std::string_view month);

// One line in LEAGUE.LOG, stamped as the door's log lines are.
void Log(const RunContext& run, std::string_view command, std::string_view text);

// LEAGUE.CFG read; nothing, with the message in `failed`, when it is missing or wrong. A file
// whose keys every user may read is logged (and shown by status).
std::optional<LeagueConfig> LoadConfig(const RunContext& run, std::string_view command, Outcome& failed);

// The run's lock (league/LOCK): one cbleague at a time in a folder. Null when another holds it.
std::unique_ptr<DoorLockedFile> LockRun(const RunContext& run);

// The sequence number of the next file this board writes: higher than any before, and at least
// the seconds since 1970 of the run, so that a board whose league/STATE was lost goes on above
// the numbers the others have taken from it. `state` keeps it.
std::uint64_t NextSequence(LeagueState& state, const std::tm& now);

LeagueState LoadState(const RunContext& run);
bool SaveState(const RunContext& run, const LeagueState& state);

// This board's players of the player file's month (those with money), read under the player
// file's lock as the door takes it. The header's month of the file; the current month when there
// is no player file. Nothing when the file is there but cannot be read.
std::optional<ScoreFile> ReadBoardScores(const RunContext& run, const LeagueConfig& config);

// Whether the inbound is a folder; else `failed` says so.
bool InboundThere(const LeagueConfig& config, Outcome& failed);
// The league's files in the inbound whose names mark them as `kind` ('S' score files, 'L'
// standings), oldest first.
std::vector<std::string> InboundFiles(const LeagueConfig& config, char kind);
// Moves an inbound file to the inbound's bad/ folder (under a new name where one is taken) and
// logs the file, the sender and the reason.
void MoveAside(const RunContext& run, const LeagueConfig& config, std::string_view command, const std::string& name,
               std::string_view sender, std::string_view reason);

// The 8.3 name of a league file of `kind` ('S', 'L') about `board` for `month`: the board's
// stem, the kind, the month (1-9, A-C) and the year's last digit.
std::string LeagueFileName(const FtnAddress& board, char kind, std::string_view month);

// Writes `bytes` into league/out under `name` and names it in the flow file of `to`, waiting a
// little while the mailer holds its busy flag.
Outcome HandToMailer(const RunContext& run, const LeagueConfig& config, const FtnAddress& to, const std::string& name,
                     std::string_view bytes);

// Installs league standings in the game's folder: LEAGUE.DAT and the bulletins LEAGUE.CFG names.
bool InstallStandings(const RunContext& run, const LeagueConfig& config, std::string_view fileBytes,
                      const standings::LeagueTable& table);

}  // namespace league
