#include "standings/score_files.h"

#include "doorkit/cp437.h"
#include "standings/file_layout.h"
#include "standings/screen_parts.h"

namespace standings {
namespace {

using P = ScreenPart;
using common::kBlack, common::kBlue, common::kRed;

// The score screen: 23 rows; the standings rows 11-20 come from the row format.
constexpr P kScoreScreen[] = {
    {P::kPanel, 1, 1, 23, 79, OnGrey(kBlack)},
    {P::kRaised, 1, 2, 23, 78, 0},
    {P::kSunken, 2, 5, 4, 75, 0},
    {P::kText, 3, 32, 0, 0, OnGrey(kBlack), kTitle},
    {P::kSunken, 6, 4, 22, 76, 0},
    {P::kRaised, 7, 12, 9, 26, 0},
    {P::kText, 8, 14, 0, 0, OnGrey(kBlue), "Player Name"},
    {P::kRaised, 7, 47, 9, 61, 0},
    {P::kText, 8, 49, 0, 0, OnGrey(kRed), "Total Money"},
    {P::kText, 21, 26, 0, 0, OnGrey(kBlue), "Press Any Key To Continue..."},
};

// The bulletin: 26 rows, the standings rows 14-23 from the row format.
constexpr P kBulletin[] = {
    {P::kPanel, 1, 1, kBulletinRows, 79, OnGrey(kBlack)},
    {P::kRaised, 1, 2, 7, 78, 0},
    {P::kSunken, 2, 4, 6, 75, 0},
    {P::kRaised, 3, 5, 5, 74, 0},
    {P::kText, 4, 31, 0, 0, OnGrey(kBlack), kTitle},
    {P::kRaised, 8, 2, 26, 78, 0},
    {P::kSunken, 9, 4, 25, 76, 0},
    {P::kRaised, 10, 12, 12, 26, 0},
    {P::kText, 11, 14, 0, 0, OnGrey(kBlue), "Player Name"},
    {P::kRaised, 10, 47, 12, 61, 0},
    {P::kText, 11, 49, 0, 0, OnGrey(kRed), "Total Money"},
};
// The bulletin's last rows, 24-26, drawn moved up onto rows 1-3 of a canvas of their own,
// since the canvas has 25 rows.
constexpr int kBulletinTailShift = 23;

constexpr auto kAnsiRowFormat = cp437::Text(
    "\x1b[47m \x1b[0;1;47m│ \x1b[0;30;47m│   »  %49s\x1b[47m                \x1b[0;1;47m│ \x1b[0;30;47m│ \x1b[40m\n");
// The colour a row of that format leaves in force: black on black.
constexpr unsigned char kAfterRow = common::Attr(kBlack, kBlack);
constexpr auto kPlainRowFormat = cp437::Text(" │ │   »  %49s                │ │\n");
// Where the row formats put the standings between the frames, and in which colour.
constexpr int kFirstStandingsRow = 14;
constexpr auto kPointer = cp437::Text("»");
constexpr int kPointerColumn = 8;
constexpr int kStandingColumn = 11;  // the standings line, right-aligned in 49 columns

// The ten standings rows in a row format; the colour in force after them is black on grey.
std::string StandingsRows(const BoardLines& lines, std::string_view format) {
  std::string out;
  for (const std::string& line : lines) out += FormatRow(format, line);
  return out;
}

BoardLines LinesOf(const StandingsTable& table) {
  BoardLines lines;
  for (int place = 1; place <= 10; ++place) lines[static_cast<std::size_t>(place - 1)] = StandingLine(table, place);
  return lines;
}

// The heading of a board column, between the name's and the money's.
constexpr P kBoardHeading[] = {
    {P::kRaised, 0, 31, 2, 41, 0},
    {P::kText, 1, 33, 0, 0, OnGrey(kBlue), "Board"},
};
// The rows of the title and of the headings on the score screen and on the bulletin.
constexpr int kScoreTitleRow = 3, kScoreHeadingRow = 7, kBulletinTitleRow = 4, kBulletinHeadingRow = 10;

// The parts drawn, the title row's text replaced by `title` (centred) and the board heading added
// where the lines have a board column.
common::ScreenCanvas Drawn(std::span<const P> parts, int rowShift = 0, const BoardTitle* title = nullptr) {
  common::ScreenCanvas canvas;
  Draw(canvas, parts, rowShift);
  if (title != nullptr) {
    const int titleRow = title->scoreScreen ? kScoreTitleRow : kBulletinTitleRow;
    canvas.Fill(titleRow, 6, titleRow, 73, OnGrey(kBlack));
    canvas.Text(titleRow, 40 - static_cast<int>(title->text.size()) / 2, title->text, OnGrey(kBlack));
    if (!title->note.empty()) canvas.Text(titleRow + 2, 40 - static_cast<int>(title->note.size()) / 2, title->note, OnGrey(kRed));
    if (title->boardColumn) Draw(canvas, kBoardHeading, -(title->scoreScreen ? kScoreHeadingRow : kBulletinHeadingRow));
  }
  return canvas;
}

}  // namespace

std::string ScoresText(const StandingsTable& table) { return ScoresText(LinesOf(table), nullptr); }

std::string ScoresText(const BoardLines& lines, const BoardTitle* title) {
  const common::ScreenCanvas canvas = Drawn(kScoreScreen, 0, title);
  std::string out = HeadInPieces(canvas, "\x1b[?7h\x1b[40m\x1b[2J", 1, 10);
  out += StandingsRows(lines, kAnsiRowFormat);
  unsigned char attribute = kAfterRow;
  return out + CanvasRows(canvas, 21, 23, attribute, true, false);
}

std::string AnsiBulletinText(const StandingsTable& table) { return AnsiBulletinText(LinesOf(table), nullptr); }

std::string AnsiBulletinText(const BoardLines& lines, const BoardTitle* title) {
  std::string out = HeadInPieces(Drawn(kBulletin, 0, title), "\x1b[40m\x1b[2J", 1, 13);
  out += StandingsRows(lines, kAnsiRowFormat);
  unsigned char attribute = kAfterRow;
  out += CanvasRows(Drawn(kBulletin, kBulletinTailShift), 1, 3, attribute, true, false);
  return out + "\x1b[0m";
}

BulletinPicture BulletinCells(const StandingsTable& table) { return BulletinCells(LinesOf(table), nullptr); }

BulletinPicture BulletinCells(const BoardLines& lines, const BoardTitle* title) {
  common::ScreenCanvas canvas = Drawn(kBulletin, 0, title);
  for (int place = 1; place <= 10; ++place) {
    const int row = kFirstStandingsRow + place - 1;
    canvas.Text(row, kPointerColumn, kPointer, OnGrey(kBlack));
    canvas.Text(row, kStandingColumn, FormatRow("%49s", lines[static_cast<std::size_t>(place - 1)]), OnGrey(kBlack));
  }
  const common::ScreenCanvas tail = Drawn(kBulletin, kBulletinTailShift);
  BulletinPicture picture{};
  for (int row = 1; row <= kBulletinRows; ++row)
    for (int column = 1; column <= kBulletinColumns; ++column)
      picture[row - 1][column - 1] =
          row <= kBulletinTailShift ? canvas.At(row, column) : tail.At(row - kBulletinTailShift, column);
  return picture;
}

std::string PlainBulletinText(const StandingsTable& table) { return PlainBulletinText(LinesOf(table), nullptr); }

std::string PlainBulletinText(const BoardLines& lines, const BoardTitle* title) {
  std::string out = PlainRows(Drawn(kBulletin, 0, title), 1, 13, true);
  out += StandingsRows(lines, kPlainRowFormat);
  return out + PlainRows(Drawn(kBulletin, kBulletinTailShift), 1, 3, false);
}

}  // namespace standings
