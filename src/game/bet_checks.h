#pragma once
// The rules an entered bet must keep.
namespace game {

// Tests `currentBet` against each rule in turn and shows the box of every rule it breaks.
// True when the bet stands; false when the entry must be made again for the same die.
bool BetPasses();

}  // namespace game
