#pragma once
// The files boards exchange: a member's score file (its players of one month) and the hub's
// league standings, both text lines ending with the HMAC-SHA-256 of all before the last line
// under the key the hub and that member share.
//
//   CBLEAGUE 1 scores           CBLEAGUE 1 standings
//   From 2:250/10               From 2:250/1
//   To 2:250/1                  To 2:250/10
//   League ...  Board ...  Month 2026-12  Written 2026-12-24 23:00:00  Sequence 17  Final no
//   Player money<TAB>name ...   Place rank<TAB>money<TAB>board<TAB>name ...
//   Count 3
//   Signature 64 hex digits
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"
#include "standings/league_table.h"

namespace league {

// Bounds on what is read from another board.
constexpr std::size_t kMostFileBytes = 8u << 20;
constexpr std::size_t kMostPlayers = 100000;

enum class FileKind { kScores, kStandings };

struct ScoreEntry {
  std::uint32_t money = 0;
  std::string name;
};

// What every file carries besides its players.
struct FileHeader {
  FileKind kind = FileKind::kScores;
  FtnAddress from, to;
  std::string leagueName;
  std::string boardName;  // scores: the writer's board; standings: the board they are for
  std::string month;    // "2026-12"
  std::string written;  // "2026-12-24 23:00:00", the writer's local time
  std::uint64_t sequence = 0;
  bool final = false;  // scores: the board's last of the month; standings: the month is closed
};

struct ScoreFile {
  FileHeader header;
  std::vector<ScoreEntry> players;
};

struct StandingsFile {
  FileHeader header;
  standings::LeagueTable table;
};

// The signed texts.
std::string SignedScoreFile(const ScoreFile& file, std::string_view key);
std::string SignedStandingsFile(const StandingsFile& file, std::string_view key);

// A file's header as it claims to be, before its signature is checked (to know whose key to
// check it with); nothing, and `why` set, when it is no file of the league's format.
std::optional<FileHeader> PeekHeader(std::string_view bytes, std::string& why);
// Whether the file's last line is the signature of the rest under `key`.
bool SignatureValid(std::string_view bytes, std::string_view key);

// The whole file, once its signature is known good; nothing, and `why` set, when any line is
// damaged, a name is no plain text, or the counts do not agree.
std::optional<ScoreFile> ReadScoreFile(std::string_view bytes, std::string& why);
std::optional<StandingsFile> ReadStandingsFile(std::string_view bytes, std::string& why);

// "2026-12" for a real month of a year from 2000 to 2999.
bool IsMonth(std::string_view month);
// Whether `written` is a time as files give it.
bool IsWrittenTime(std::string_view written);

}  // namespace league
