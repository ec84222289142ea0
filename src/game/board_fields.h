#pragma once
// The fields of the game board that show changing values, printed over the previous value,
// and the clearing of the dice between games.
namespace game {

// Each prints one value of the game state or the player's record in its field and colour.
void ShowBetMoney();    // (19, 40) "%-8ld", red on grey
void ShowBetsWon();     // (19, 68) "%-4d", red on grey
void ShowBetsLost();    // (20, 68) "%-4d", blue on grey
void ShowGamesLeft();   // (21, 68) "%-8d", blue on grey
void ShowTotalMoney();  // (22, 68) "%-10ld", blue on grey

// The player's four statistics: games left, total money, bets won, bets lost.
void ShowStatistics();

// The bet field: 7 columns from (22, 35) in dark grey on grey.
constexpr int kBetFieldRow = 22;
constexpr int kBetFieldColumn = 35;
constexpr int kBetFieldWidth = 7;
// Sets the field's colour, blanks it and leaves the cursor at its start.
void BlankBetField();

// Overprints all 15 die interiors with grey and the frame edges between them in their colours.
void ClearDice();

}  // namespace game
