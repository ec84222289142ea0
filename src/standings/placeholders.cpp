// Placeholder standings: they keep the build linking until the real ones land.
#include "doorkit/door.h"
#include "standings/standings.h"

namespace standings {

PlayerRecord currentPlayer;

void CheckMonthlyReset() {}
void FindOrCreatePlayer() {
  currentPlayer.playerName = doorControl.callerName.view();
  currentPlayer.gamesLeft = 5;
}
void SavePlayer() {}
void ShowScoreBoard() { DoorExit(0, false); }

}  // namespace standings
