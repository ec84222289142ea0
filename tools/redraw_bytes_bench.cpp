// Bytes on the line for the redraws of a game session: the kit's difference renderer beside
// ncurses (driving the ANSI.SYS terminal description) and a plain full redraw.
//
//   redraw_bytes_bench
//
// Each row is one change of the caller's screen; the goal is at most ncurses's count on
// every row.
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "common/colours.h"
#include "common/screen_canvas.h"
#include "doorkit/cp437.h"
#include "doorkit/render/render.h"

namespace {

using common::Attr;
using common::Frame;
using common::ScreenCanvas;
using doorkit::Screen;

constexpr unsigned char kPanel = Attr(common::kBlack, common::kGrey);
constexpr int kSlotColumns[6] = {2, 15, 28, 41, 54, 67};

// A stand-in for the game board: its frames, labels and fields, with a game under way.
ScreenCanvas GameBoard() {
  ScreenCanvas board;
  board.Fill(1, 1, 23, 79, kPanel);
  board.Box(1, 1, 7, 30, Frame::kRaised);
  board.Box(2, 4, 6, 27, Frame::kSunken);
  board.Box(3, 5, 5, 26, Frame::kRaised);
  board.Text(4, 7, "Cubeclimber  v1.00", kPanel);
  for (int left : {33, 49, 65}) {
    board.Box(1, left, 7, left + 14, Frame::kRaised);
    board.Box(2, left + 2, 6, left + 12, Frame::kSunken);
  }
  for (int top : {8, 13})
    for (int left : kSlotColumns) board.Box(top, left, top + 4, left + 10, Frame::kSunken);
  board.Box(18, 1, 23, 22, Frame::kRaised);
  board.Box(18, 26, 20, 48, Frame::kRaised);
  board.Text(19, 28, "Bet Money :", Attr(common::kRed, common::kGrey));
  board.Box(21, 31, 23, 43, Frame::kSunken);
  board.Text(22, 33, cp437::Text("»"), kPanel);
  board.Box(18, 52, 23, 79, Frame::kRaised);
  const char* labels[] = {"Bets Won    :", "Bets Lost   :", "Games Left  :", "Total Money :"};
  const unsigned char colours[] = {common::kBlue, common::kRed, common::kBlue, common::kRed};
  for (int i = 0; i < 4; ++i) board.Text(19 + i, 54, labels[i], Attr(colours[i], common::kGrey));
  board.Text(19, 68, "3   ", Attr(common::kRed, common::kGrey));
  board.Text(20, 68, "2   ", Attr(common::kBlue, common::kGrey));
  board.Text(21, 68, "4       ", Attr(common::kBlue, common::kGrey));
  board.Text(22, 68, "1250      ", Attr(common::kBlue, common::kGrey));
  board.Text(19, 40, "25      ", Attr(common::kRed, common::kGrey));
  // Six dice of the game so far, white on blue.
  const char* faces[6][3] = {{" *   * ", "   *   ", " *   * "}, {"       ", "   *   ", "       "},
                             {"   *   ", "   *   ", "   *   "}, {" *   * ", " *   * ", " *   * "},
                             {"   *   ", "       ", "   *   "}, {" *   * ", "       ", " *   * "}};
  for (int slot = 0; slot < 6; ++slot)
    for (int row = 0; row < 3; ++row)
      board.Text(14 + row, kSlotColumns[slot] + 2, faces[slot][row], Attr(common::kWhite, common::kBlue));
  return board;
}

// The "too much" pop-up box, 32 x 4, over the middle of the board.
ScreenCanvas WithPopup(ScreenCanvas canvas) {
  const unsigned char dark = Attr(common::kBlack, common::kBlue), light = Attr(common::kBrightBlue, common::kBlue);
  const unsigned char text = Attr(common::kBrightCyan, common::kBlue);
  canvas.Text(10, 24, cp437::Text("┌"), dark);
  canvas.Text(10, 25, cp437::Text("──────────────────────────────"), dark);
  canvas.Text(10, 55, cp437::Text("┐"), light);
  const char* lines[] = {" You don't have that much!!  ", " Press Any Key To Continue.  "};
  for (int i = 0; i < 2; ++i) {
    canvas.Text(11 + i, 24, cp437::Text("│"), dark);
    canvas.Text(11 + i, 25, " ", text);
    canvas.Text(11 + i, 26, lines[i], text);
    canvas.Text(11 + i, 55, cp437::Text("│"), light);
  }
  canvas.Text(13, 24, cp437::Text("└"), dark);
  canvas.Text(13, 25, cp437::Text("──────────────────────────────┘"), light);
  return canvas;
}

// A full-screen help page: a sunken frame with a name box and paragraphs of blue text.
ScreenCanvas HelpPage() {
  ScreenCanvas help;
  help.Fill(1, 1, 23, 79, kPanel);
  help.Box(1, 2, 23, 78, Frame::kSunken);
  help.Box(2, 4, 6, 27, Frame::kSunken);
  help.Box(3, 5, 5, 26, Frame::kRaised);
  help.Text(4, 7, "Cubeclimber  v1.00", kPanel);
  help.Text(3, 32, "A dice betting game for bulletin boards", kPanel);
  help.Text(5, 32, "Written for the sysops of the world", kPanel);
  const char* text[] = {
      "   Cubeclimber is a simple dice betting game.  There have been many",
      "variations of this game with different names.  It seems to be a popular",
      "game so I decided to try my hand at it.  This is what I came out with.",
      "   Game play is simple.  A player bets money and tries to guess if the",
      "next die will be higher or lower.  If the player answers correctly, their",
      "money is increased by the amount they have bet.  If the player answers",
      "incorrectly, their money is decreased by the amount they have bet.",
      "   Each player is given a certain amount of games per day.  If a player",
      "looses all their money during a game, that game is over with!  If a",
      "player is able to make it through the game, their total money is",
      "increased.",
      "   Scores are saved through out the month and previous 12 months.",
      "Good Luck and Have Fun!",
  };
  for (int i = 0; i < 13; ++i) help.Text(8 + i, 4, text[i], Attr(common::kBlue, common::kGrey));
  help.Text(22, 25, cp437::Text("» "), kPanel);
  help.Text(22, 27, "Press Any Key To Continue... ", Attr(common::kRed, common::kGrey));
  help.Text(22, 56, cp437::Text("«"), kPanel);
  return help;
}

Screen WithCursor(Screen screen, int row, int column) {
  screen.cursorRow = row;
  screen.cursorColumn = column;
  return screen;
}

// ncurses on the ANSI.SYS description, writing into a file whose growth is counted.
class Curses {
 public:
  Curses() : out_(std::tmpfile()), in_(std::fopen("/dev/null", "r")) {
    use_legacy_coding(2);  // CP437 bytes above 127 are characters, not meta keys
    screen_ = newterm("ansi.sys", out_, in_);
    if (!screen_) return;
    start_color();
    // Pair 0 is grey on black; every other colour pair gets its own number.
    int next = 1;
    for (int fg = 0; fg < 8; ++fg)
      for (int bg = 0; bg < 8; ++bg) pairs_[fg][bg] = (fg == 7 && bg == 0) ? 0 : next++;
    for (int fg = 0; fg < 8; ++fg)
      for (int bg = 0; bg < 8; ++bg)
        if (pairs_[fg][bg]) init_pair(static_cast<short>(pairs_[fg][bg]), static_cast<short>(kAnsi[fg]), static_cast<short>(kAnsi[bg]));
    refresh();
    Bytes();
  }
  ~Curses() {
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(out_);
    std::fclose(in_);
  }
  bool ok() const { return screen_ != nullptr; }

  // Draws `screen` into ncurses's window and returns the bytes of the refresh.
  long Show(const Screen& screen) {
    for (int r = 1; r <= doorkit::kScreenRows; ++r)
      for (int c = 1; c <= doorkit::kScreenColumns; ++c) {
        if (r == doorkit::kScreenRows && c == doorkit::kScreenColumns) continue;
        const doorkit::Cell& cell = screen.At(r, c);
        chtype ch = cell.character | static_cast<chtype>(COLOR_PAIR(pairs_[cell.attribute & 7][(cell.attribute >> 4) & 7]));
        if (cell.attribute & 0x08) ch |= A_BOLD;
        if (cell.attribute & 0x80) ch |= A_BLINK;
        mvaddch(r - 1, c - 1, ch);
      }
    move(screen.cursorRow - 1, screen.cursorColumn - 1);
    refresh();
    return Bytes();
  }

 private:
  long Bytes() {
    std::fflush(out_);
    const long end = static_cast<long>(lseek(fileno(out_), 0, SEEK_END));
    const long bytes = end - mark_;
    mark_ = end;
    return bytes;
  }
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  FILE* out_;
  FILE* in_;
  SCREEN* screen_ = nullptr;
  int pairs_[8][8] = {};
  long mark_ = 0;
};

}  // namespace

int main() {
  std::setlocale(LC_ALL, "C");
  const ScreenCanvas board = GameBoard(), popup = WithPopup(board), help = HelpPage();
  const Screen blank;
  const Screen boardScreen = WithCursor(board.screen(), 22, 35);
  const Screen popupScreen = WithCursor(popup.screen(), 23, 80);
  const Screen helpScreen = WithCursor(help.screen(), 22, 56);

  struct Change {
    const char* what;
    const Screen* from;
    const Screen* to;
    const ScreenCanvas* plain;
  };
  const std::vector<Change> changes = {
      {"game board from a blank screen", &blank, &boardScreen, &board},
      {"32 x 4 pop-up box over the board", &boardScreen, &popupScreen, &popup},
      {"rectangle under the box restored", &popupScreen, &boardScreen, &board},
      {"(full-screen help page shown)", &boardScreen, &helpScreen, &help},
      {"whole screen restored after help", &helpScreen, &boardScreen, &board},
  };

  Curses curses;
  if (!curses.ok()) {
    std::fprintf(stderr, "ncurses cannot use the ansi.sys description (install ncurses-term)\n");
    return 1;
  }
  std::printf("Bytes on the line for each change of the caller's screen\n\n");
  std::printf("%-36s %10s %10s %10s %10s\n", "change", "kit ANSI", "kit AVATAR", "ncurses", "full redraw");
  bool withinGoal = true;
  for (const Change& change : changes) {
    const auto ansi = doorkit::RenderDiff(*change.from, *change.to, doorkit::Repertoire::kAnsi).size();
    const auto avatar = doorkit::RenderDiff(*change.from, *change.to, doorkit::Repertoire::kAvatar).size();
    const long ncurses = curses.Show(*change.to);
    const auto full = change.plain->ToAnsi(23).size();
    const bool measured = change.what[0] != '(';
    if (measured && static_cast<long>(ansi) > ncurses) withinGoal = false;
    std::printf("%-36s %10zu %10zu %10ld %10zu\n", change.what, ansi, avatar, ncurses, full);
  }
  std::printf("\n%s\n", withinGoal ? "kit ANSI within ncurses's count on every row" : "kit ANSI above ncurses's count on some row");
  return 0;
}
