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
#include <memory>
#include <string>
#include <vector>

#include "common/screen_canvas.h"
#include "doorkit/door.h"
#include "doorkit/emu/emulator.h"
#include "doorkit/kit_internal.h"
#include "doorkit/render/render.h"
#include "game/board_fields.h"
#include "game/die_faces.h"
#include "game/door_session.h"
#include "game/game_screens.h"
#include "game/game_state.h"
#include "game/popup_box.h"
#include "standings/standings.h"
#include "support/fake_clock.h"
#include "support/fake_line.h"

namespace {

using common::ScreenCanvas;
using doorkit::Screen;

// The game itself draws each screen through the kit, on a scripted line; the screen the caller
// must see then is the program's screen, the kit's model.
struct Ended {};

void StartKit() {
  auto clock = std::make_unique<testing_support::FakeClock>();
  auto line = std::make_unique<testing_support::FakeLine>(*clock);
  line->Type(" ");  // the key that ends the won box's wait
  doorkit::InstallClock(std::move(clock));
  doorkit::InstallLine(std::move(line));
  doorkit::SetExitHandler([](int) { throw Ended{}; });
  doorControl.userAnsi = true;
  standings::currentPlayer.gamesLeft = 4;
  standings::currentPlayer.totalMoney = 1250;
  standings::currentPlayer.betsWon = 3;
  standings::currentPlayer.betsLost = 2;
}

Screen ProgramScreen() { return doorkit::Kit().output.local; }

// The board with the statistics and six dice of a game under way.
Screen DrawBoard() {
  game::ShowBoard();
  const int values[] = {6, 1, 3, 4, 2, 5};
  for (int slot = 1; slot <= 6; ++slot) {
    game::gameState.currentDie = static_cast<int16_t>(values[slot - 1]);
    game::DrawDie(slot);
  }
  game::gameState.betMoney = 25;
  game::ShowBetMoney();
  return ProgramScreen();
}

// The won box, 32 x 4 over the middle of the board; it stays until the rectangle is put back.
Screen DrawWonBox() {
  game::PopupBox(game::Popup::kWon, game::WonText(1250).text);
  return ProgramScreen();
}

Screen RestoreRectangle() {
  game::RestoreSavedRectangle();
  return ProgramScreen();
}

// The first help page, as it shows on a screen of its own.
Screen HelpPage() {
  Screen help;
  doorkit::Emulator(help).Feed(game::FirstHelpScreen());
  return help;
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
  StartKit();
  const Screen blank;
  Screen board, popup, restored;
  try {
    board = DrawBoard();
    popup = DrawWonBox();
    restored = RestoreRectangle();
  } catch (const Ended&) {
    std::fprintf(stderr, "the game ended the session while drawing\n");
    return 1;
  }
  const Screen help = HelpPage();

  struct Change {
    const char* what;
    const Screen* from;
    const Screen* to;
  };
  const std::vector<Change> changes = {
      {"game board from a blank screen", &blank, &board},
      {"32 x 4 pop-up box over the board", &board, &popup},
      {"rectangle under the box restored", &popup, &restored},
      {"(full-screen help page shown)", &restored, &help},
      {"whole screen restored after help", &help, &restored},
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
    const auto full = ScreenCanvas(*change.to).ToAnsi(23).size();
    const bool measured = change.what[0] != '(';
    if (measured && static_cast<long>(ansi) > ncurses) withinGoal = false;
    std::printf("%-36s %10zu %10zu %10ld %10zu\n", change.what, ansi, avatar, ncurses, full);
  }
  std::printf("\n%s\n", withinGoal ? "kit ANSI within ncurses's count on every row" : "kit ANSI above ncurses's count on some row");
  return 0;
}
