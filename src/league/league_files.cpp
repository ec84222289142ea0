/*
 * Writes and reads the league's text files: a kind line, header lines, Player or Place lines, a
 * Count line and, last, a signature over everything before it. The writers build the text and pass
 * it to Sealed; the readers go through ReadLines, which takes the header fields and hands other
 * lines to its caller. Reading a file does not check its signature: that is SignatureValid's work,
 * and a receiver has to call it itself, after PeekHeader has told who the sender is. A `why` must
 * be empty on entry and holds the reason after a failure.
 */
#include "league/league_files.h"

#include <charconv>

#include "league/message_key/message_key.h"

namespace league {
namespace {

constexpr std::string_view kMagic = "CBLEAGUE 1 ";
constexpr std::string_view kSignature = "Signature ";
constexpr std::size_t kMostBoardName = 40, kMostPlayerName = 39;

// The whole text has to be the number: "12x", an empty text or a value too large for T gives
// nothing.
template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string HeaderLines(const FileHeader& h) {
  std::string out = std::string(kMagic) + (h.kind == FileKind::kScores ? "scores" : "standings") + "\n";
  out += "From " + AddressText(h.from) + "\nTo " + AddressText(h.to) + "\n";
  out += "League " + h.leagueName + "\nBoard " + h.boardName + "\nMonth " + h.month + "\nWritten " + h.written + "\n";
  out += "Sequence " + std::to_string(h.sequence) + "\nFinal " + (h.final ? "yes" : "no") + "\n";
  return out;
}

// The key signs the text up to and including the newline before the signature line, the very part
// SplitSignature cuts out again. If no tag can be made, 64 zeros keep the line's form.
std::string Sealed(const std::string& text, std::string_view key) {
  const auto tag = HmacSha256(key, text);
  return text + std::string(kSignature) + (tag ? TagHex(*tag) : std::string(64, '0')) + "\n";
}

// The signed part and the signature line's value; nothing when the last line is no signature.
struct Split {
  std::string_view signedPart, signature;
};
std::optional<Split> SplitSignature(std::string_view bytes) {
  if (bytes.empty() || bytes.back() != '\n') return std::nullopt;
  // The search starts before the closing newline to find the end of the line above. In
  // "A\nSignature x\n", 14 bytes long, it finds index 1, so the signed part is "A\n".
  const std::size_t start = bytes.rfind('\n', bytes.size() - 2);
  const std::size_t lineStart = start == std::string_view::npos ? 0 : start + 1;
  std::string_view line = bytes.substr(lineStart, bytes.size() - 1 - lineStart);
  if (!line.starts_with(kSignature)) return std::nullopt;
  return Split{bytes.substr(0, lineStart), line.substr(kSignature.size())};
}

// Reads the header's lines into `h`; false with `why` on a damaged one. Other lines go to `other`.
template <typename Other>
bool ReadLines(std::string_view bytes, FileHeader& h, std::string& why, Other other) {
  const auto split = SplitSignature(bytes);
  if (!split) {
    why = "no signature line at its end";
    return false;
  }
  const std::string_view text = split->signedPart;
  if (!text.starts_with(kMagic)) {
    why = "not a league file";
    return false;
  }
  // The signed part ends in a newline and the opening words hold none, so find has a hit behind
  // them.
  const std::string_view kind = text.substr(kMagic.size(), text.find('\n') - kMagic.size());
  if (kind == "scores") h.kind = FileKind::kScores;
  else if (kind == "standings") h.kind = FileKind::kStandings;
  else {
    why = "an unknown kind of league file";
    return false;
  }
  bool seenFrom = false, seenTo = false, seenSequence = false;
  standings::ForEachFieldLine(text.substr(text.find('\n') + 1), [&](std::string_view k, std::string_view v) {
    // After a damaged line the rest is passed over, so the first reason is the one reported.
    if (!why.empty()) return;
    const auto bad = [&](const char* what) { why = std::string("a damaged ") + what + " line"; };
    if (k == "From") {
      const auto a = ParseAddress(v);
      if (!a) return bad("From");
      h.from = *a;
      seenFrom = true;
    } else if (k == "To") {
      const auto a = ParseAddress(v);
      if (!a) return bad("To");
      h.to = *a;
      seenTo = true;
    } else if (k == "League") {
      if (!standings::IsShowableText(v, kMostBoardName)) return bad("League");
      h.leagueName = v;
    } else if (k == "Board") {
      if (!standings::IsShowableText(v, kMostBoardName)) return bad("Board");
      h.boardName = v;
    } else if (k == "Month") {
      if (!IsMonth(v)) return bad("Month");
      h.month = v;
    } else if (k == "Written") {
      if (!IsWrittenTime(v)) return bad("Written");
      h.written = v;
    } else if (k == "Sequence") {
      const auto n = Number<std::uint64_t>(v);
      if (!n) return bad("Sequence");
      h.sequence = *n;
      seenSequence = true;
    } else if (k == "Final") {
      if (v != "yes" && v != "no") return bad("Final");
      h.final = v == "yes";
    } else {
      other(k, v);
    }
  });
  // Addresses and the sequence have no empty value that would show a missing line, so flags stand
  // for them; the text fields are tested directly.
  if (why.empty() && (!seenFrom || !seenTo || !seenSequence || h.leagueName.empty() || h.boardName.empty() ||
                      h.month.empty() || h.written.empty()))
    why = "a line of its header is missing";
  return why.empty();
}

}  // namespace

bool IsMonth(std::string_view month) {
  // The fixed width of year and month is what lets the hub compare and sort months as plain text.
  if (month.size() != 7 || month[4] != '-') return false;
  const auto year = Number<int>(month.substr(0, 4));
  const auto number = Number<int>(month.substr(5));
  return year && number && *year >= 2000 && *year <= 2999 && *number >= 1 && *number <= 12;
}

bool IsWrittenTime(std::string_view written) {
  if (written.size() != 19 || !IsMonth(written.substr(0, 7))) return false;
  // Apart from the month, only the form is checked, not the range of day or time.
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char c = written[i];
    if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return false;
  }
  return true;
}

std::string SignedScoreFile(const ScoreFile& file, std::string_view key) {
  std::string text = HeaderLines(file.header);
  // Money comes first because it holds no tab: the reader splits the line at the first one.
  for (const ScoreEntry& p : file.players) text += "Player " + std::to_string(p.money) + "\t" + p.name + "\n";
  text += "Count " + std::to_string(file.players.size()) + "\n";
  return Sealed(text, key);
}

std::string SignedStandingsFile(const StandingsFile& file, std::string_view key) {
  std::string text = HeaderLines(file.header);
  for (const standings::LeaguePlace& place : file.table.places) text += standings::LeaguePlaceLine(place);
  text += "Count " + std::to_string(file.table.places.size()) + "\n";
  return Sealed(text, key);
}

// Works for both kinds of file, as lines outside the header are ignored here; the size is tested
// before any parsing.
std::optional<FileHeader> PeekHeader(std::string_view bytes, std::string& why) {
  FileHeader h;
  if (bytes.size() > kMostFileBytes) {
    why = "larger than a league file may be";
    return std::nullopt;
  }
  if (!ReadLines(bytes, h, why, [](std::string_view, std::string_view) {})) return std::nullopt;
  return h;
}

bool SignatureValid(std::string_view bytes, std::string_view key) {
  const auto split = SplitSignature(bytes);
  if (!split || split->signature.size() != 64) return false;
  MessageTag claimed{};
  for (std::size_t i = 0; i < claimed.size(); ++i) {
    // Each pair of hex digits is one byte, so "1f" gives 31. In "1g" the reading stops after one
    // digit, which the test of `end` catches.
    const char* digits = split->signature.data() + 2 * i;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits, digits + 2, value, 16);
    if (error != std::errc{} || end != digits + 2) return false;
    claimed[i] = static_cast<unsigned char>(value);
  }
  const auto tag = HmacSha256(key, split->signedPart);
  return tag && TagsEqual(*tag, claimed);
}

std::optional<ScoreFile> ReadScoreFile(std::string_view bytes, std::string& why) {
  ScoreFile file;
  std::optional<std::size_t> count;
  const bool read = ReadLines(bytes, file.header, why, [&](std::string_view k, std::string_view v) {
    if (!why.empty()) return;
    if (k == "Player") {
      const std::size_t tab = v.find('\t');
      const auto money = tab == std::string_view::npos ? std::nullopt : Number<std::uint32_t>(v.substr(0, tab));
      const std::string_view name = tab == std::string_view::npos ? std::string_view{} : v.substr(tab + 1);
      // The money may be no larger than a signed 32-bit integer holds, though it is kept unsigned,
      // and a player with no money makes the line a damaged one.
      if (!money || *money == 0 || *money > 0x7fffffffu || !standings::IsShowableText(name, kMostPlayerName)) {
        why = "a damaged Player line";
      } else if (file.players.size() >= kMostPlayers) {
        why = "more players than a league file may hold";
      } else {
        file.players.push_back({*money, std::string(name)});
      }
    } else if (k == "Count") {
      // A damaged number leaves `count` empty, which fails the comparison below just as a missing
      // Count line does.
      count = Number<std::size_t>(v);
    } else {
      why = "an unknown line";
    }
  });
  if (!read) return std::nullopt;
  if (file.header.kind != FileKind::kScores) why = "not a score file";
  else if (!count || *count != file.players.size()) why = "its Count line does not match its players";
  if (!why.empty()) return std::nullopt;
  return file;
}

std::optional<StandingsFile> ReadStandingsFile(std::string_view bytes, std::string& why) {
  StandingsFile file;
  std::optional<std::size_t> count;
  std::string places;
  const bool read = ReadLines(bytes, file.header, why, [&](std::string_view k, std::string_view v) {
    if (k == "Count") count = Number<std::size_t>(v);
    else if (k == "Place") places += "Place " + std::string(v) + "\n";
    else if (why.empty()) why = "an unknown line";
  });
  if (!read) return std::nullopt;
  if (file.header.kind != FileKind::kStandings) {
    why = "not a standings file";
    return std::nullopt;
  }
  // The heading is rebuilt from the header and put before the collected Place lines, so
  // ReadLeagueTable parses them and the table cannot name another month or board than the header.
  const auto table = standings::ReadLeagueTable(
      "League " + file.header.leagueName + "\nBoard " + file.header.boardName + "\nMonth " + file.header.month + "\nFinal " + (file.header.final ? "yes" : "no") +
          "\n" + places,
      kMostPlayers);
  if (!table) why = "a damaged Place line";
  else if (!count || *count != table->places.size()) why = "its Count line does not match its places";
  if (!why.empty()) return std::nullopt;
  file.table = *table;
  return file;
}

}  // namespace league
