#pragma once
// One game on the board: the opening die, 14 bets and the settlement.
namespace game {

// Plays one game on the board already shown and settles it. Does not return when the caller
// quits at a bet.
void PlayGame();

// Every orderly end of play: the player's record is written back and the score board shown,
// which ends the program.
[[noreturn]] void EndOfPlay();

}  // namespace game
