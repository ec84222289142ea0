// Bytes sent to the caller over one scripted game session: the title screen, the board, the
// 14 bets, the result and the next-game prompt. Prints a figure per phase, so that changes to
// the screens or to the kit's output can be compared on a slow line's terms.
#include <cstdio>
#include <memory>
#include <string>

#include "doorkit/door.h"
#include "doorkit/kit_internal.h"
#include "game/bet_entry.h"
#include "game/board_fields.h"
#include "game/dice.h"
#include "game/door_session.h"
#include "game/game_state.h"
#include "game/play_game.h"
#include "game/popup_box.h"
#include "standings/standings.h"
#include "support/fake_clock.h"
#include "support/fake_line.h"

namespace {

struct Ended {};

// Keys one millisecond apart. Every die is seeded alike, so the dice run 2, 6, 2, 6, ... and
// the right guesses are H, L, H, L, ...
void TypeKeys(testing_support::FakeLine& line, const std::string& keys) {
  for (char key : keys) line.Type(std::string(1, key), 1);
}

}  // namespace

int main() {
  auto ownedClock = std::make_unique<testing_support::FakeClock>();
  auto ownedLine = std::make_unique<testing_support::FakeLine>(*ownedClock);
  testing_support::FakeLine& line = *ownedLine;
  doorkit::InstallClock(std::move(ownedClock));
  doorkit::InstallLine(std::move(ownedLine));
  doorkit::SetExitHandler([](int) { throw Ended{}; });
  game::SetDiceSeedSource([] { return uint16_t{60544}; });
  doorControl.userAnsi = true;
  standings::currentPlayer.playerName = "Benchmark Caller";
  standings::currentPlayer.gamesLeft = 5;

  std::string keys = "x";  // leaves the title screen
  for (int bet = 0; bet < 6; ++bet) keys += "10\rH10\rL";
  keys += "AHAL";  // the 13th and 14th bets must be a quarter and a half of the money
  keys += "  ";    // the won box and the next-game box
  keys += "hxy";   // help: both screens, then the board is back
  TypeKeys(line, keys);

  struct Phase {
    const char* name;
    void (*run)();
  };
  const Phase phases[] = {
      {"title screen", game::ShowTitle},
      {"board with statistics", game::ShowBoard},
      {"game: opening die, 14 bets, result", game::PlayGame},
      {"next-game prompt", [] { game::PopupBox(game::Popup::kNextGame); }},
      {"between games: board back, dice cleared", [] {
         game::RestoreSavedRectangle();
         game::ClearDice();
         game::ShowStatistics();
       }},
      {"bet prompt, help screens, board back", game::ReadBetEntry},
  };
  // The session is counted from the title screen to the next-game prompt.
  std::size_t session = 0;
  int phase = 0;
  try {
    for (const Phase& current : phases) {
      const std::size_t before = line.sent().size();
      current.run();
      const std::size_t bytes = line.sent().size() - before;
      if (phase++ < 4) session += bytes;
      std::printf("%-42s %7zu bytes\n", current.name, bytes);
    }
  } catch (const Ended&) {
    std::printf("the session ended early\n");
    return 1;
  }
  std::printf("%-42s %7zu bytes (%.1f s at 2400 bps)\n", "title to next-game prompt", session,
              static_cast<double>(session) * 10 / 2400);
  return 0;
}
