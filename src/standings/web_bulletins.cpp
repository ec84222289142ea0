/*
 * Turns the month's standings into a web page and a JSON document, both returned as text. The page
 * takes the path through a picture of coloured cells, whose rows become spans with one style class
 * for the text colour and one for the background. The JSON skips the picture and reads money and
 * name back out of the table's fixed-width entries. Both convert CP437 to UTF-8 and escape for
 * their own format, and both take the month and the time of writing from the same time value.
 */
#include "standings/web_bulletins.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "doorkit/cp437.h"
#include "standings/score_files.h"

namespace standings {
namespace {

// The PC's sixteen text colours.
constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// The year counts from 1900 and the month from 0, so 126 and 11 give "2026-12".
std::string MonthText(const std::tm& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", t.tm_year + 1900, t.tm_mon + 1);
  return text;
}

}  // namespace

// The fields are printed as they stand, without a time zone, so the text means whatever clock
// filled the structure.
std::string DateText(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

namespace {

// A CP437 byte as HTML text: the markup characters as references, the rest in UTF-8.
void AppendHtml(std::string& out, unsigned char byte) {
  switch (byte) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&#39;"; return;
    default: break;
  }
  if (byte < 0x20 || byte == 0x7f) byte = '?';  // never a control character on the page
  cp437::AppendUtf8(out, byte);
}

std::string HtmlText(std::string_view cp437Text) {
  std::string out;
  for (const char c : cp437Text) AppendHtml(out, static_cast<unsigned char>(c));
  return out;
}

// 0x1F gives "f15 b1". The top bit is masked off, so 0x9F gives the same classes; the numbers
// match the style rules the page writes.
std::string ClassOf(unsigned char attribute) {
  return "f" + std::to_string(attribute & 0x0f) + " b" + std::to_string((attribute >> 4) & 0x07);
}

// One row as runs of one colour; a space needs only its background to match.
std::string HtmlRow(const std::array<doorkit::Cell, kBulletinColumns>& row) {
  std::string out;
  int shown = -1;  // the attribute of the open span
  for (const doorkit::Cell& cell : row) {
    // A space that joins a span leaves `shown` as it was. With 0x1F open, a space of 0x17 joins,
    // but a letter of 0x17 after it starts a new span because its foreground would show.
    const bool fits = shown >= 0 && (cell.attribute == shown ||
                                     (cell.character == ' ' && (cell.attribute & 0x70) == (shown & 0x70)));
    if (!fits) {
      if (shown >= 0) out += "</span>";
      shown = cell.attribute;
      out += "<span class=\"" + ClassOf(cell.attribute) + "\">";
    }
    AppendHtml(out, cell.character);
  }
  // The first cell of a row opens a span, as `shown` starts at -1, so one is open here to be
  // closed.
  return out + "</span>\n";
}

}  // namespace

std::string JsonString(std::string_view cp437Text) {
  std::string out = "\"";
  // Converting before escaping works because the bytes of a multi-byte UTF-8 character are 0x80 or
  // above and can't be mistaken for a quote, a backslash or a control code.
  for (const char c : cp437::ToUtf8(cp437Text)) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // codes without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

// A place's money and name, as the table holds them: "%10lu" then the name in 30 columns.
struct Standing {
  unsigned long money;
  std::string name;
};

// Places count from 1. An entry of six spaces, "1234" and "Ada" padded to 30 columns gives money
// 1234 and name "Ada"; spaces at the end of the name itself go with the padding.
std::optional<Standing> StandingAt(const StandingsTable& table, int place) {
  const std::string_view entry = table.places[static_cast<std::size_t>(place - 1)].view();
  if (entry.empty()) return std::nullopt;
  // The smaller of the two lengths keeps substr from throwing on an entry shorter than the money
  // column.
  Standing standing{0, std::string(entry.substr(std::min<std::size_t>(10, entry.size())))};
  for (const char c : entry.substr(0, 10))
    if (c >= '0' && c <= '9') standing.money = standing.money * 10 + static_cast<unsigned long>(c - '0');
  while (!standing.name.empty() && standing.name.back() == ' ') standing.name.pop_back();
  return standing;
}

}  // namespace

std::string HtmlBulletinText(const StandingsTable& table, const std::tm& written) {
  return HtmlBulletinText(BulletinCells(table), "Cubeclimber: the top ten of " + MonthText(written), written);
}

std::string HtmlBulletinText(const BulletinPicture& picture, std::string_view pageTitle, const std::tm& written) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n"
      "<title>" + HtmlText(pageTitle) + "</title>\n"
      "<style>\n"
      "body { background: #000000; margin: 1em; font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", monospace; }\n"
      "pre { font-family: inherit; font-size: 16px; line-height: normal; margin: 0; }\n";
  for (std::size_t i = 0; i < kPalette.size(); ++i) out += ".f" + std::to_string(i) + " { color: " + std::string(kPalette[i]) + "; }\n";
  // Only eight backgrounds, because ClassOf keeps three bits for them.
  for (std::size_t i = 0; i < 8; ++i) out += ".b" + std::to_string(i) + " { background: " + std::string(kPalette[i]) + "; }\n";
  out += "</style>\n</head>\n<body>\n<pre>\n";
  for (const auto& row : picture) out += HtmlRow(row);
  out += "</pre>\n<p class=\"f7\"><small>Written " + DateText(written) + "</small></p>\n</body>\n</html>\n";
  return out;
}

std::string JsonBulletinText(const StandingsTable& table, const std::tm& written) {
  std::string players;
  // Stops at 10 because place 11 can still hold the entry that was last pushed out of the top ten.
  for (int place = 1; place <= 10; ++place) {
    const auto standing = StandingAt(table, place);
    // Sorting puts empty places last, so skipping them leaves no gap in the ranks.
    if (!standing) continue;
    players += players.empty() ? "\n" : ",\n";
    players += "    {\"rank\": " + std::to_string(place) + ", \"name\": " + JsonString(standing->name) +
               ", \"money\": " + std::to_string(standing->money) + "}";
  }
  // Without players the list closes on the same line, as "[]".
  if (!players.empty()) players += "\n  ";
  return "{\n  \"month\": \"" + MonthText(written) + "\",\n  \"written\": \"" + DateText(written) +
         "\",\n  \"players\": [" + players + "]\n}\n";
}

}  // namespace standings
