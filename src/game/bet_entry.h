#pragma once
// One bet entry at the prompt: the keys typed into the bet field.
namespace game {

// Reads one entry. It ends with an amount in `currentBet`, or with `betRejected` set when help
// was shown or quitting declined. Quitting confirmed ends the session.
void ReadBetEntry();

// Entries for the same die until one yields a bet that keeps every rule, left in `currentBet`.
void EnterBet();

}  // namespace game
