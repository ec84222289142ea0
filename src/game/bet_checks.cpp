#include "game/bet_checks.h"

#include <array>
#include <cstdint>

#include "game/board_fields.h"
#include "game/game_state.h"
#include "game/popup_box.h"

namespace game {
namespace {

struct BetRule {
  bool (*broken)(const GameState&);
  Popup box;
  bool blanksField;    // the bet field is blanked after the box
  bool rejectsEntry;   // sets betRejected; later rules are then not tested
  bool whileAccepted;  // tested only while betRejected is clear
};

// The 13th bet (slot 14) must be at least a quarter of the money, the 14th (slot 15) at least
// half; the products are exact.
constexpr std::array<BetRule, 4> kRules = {{
    {[](const GameState& g) { return g.currentBet > g.betMoney; }, Popup::kTooMuch, false, false, false},
    {[](const GameState& g) { return g.currentBet <= 0; }, Popup::kReEnter, true, false, false},
    {[](const GameState& g) { return g.dieSlot == 14 && 4 * int64_t{g.currentBet} < g.betMoney; }, Popup::kQuarter,
     true, true, true},
    {[](const GameState& g) { return g.dieSlot == 15 && 2 * int64_t{g.currentBet} < g.betMoney; }, Popup::kHalf,
     true, true, true},
}};

}  // namespace

bool BetPasses() {
  GameState& g = gameState;
  bool passes = true;
  for (const BetRule& rule : kRules) {
    if (rule.whileAccepted && g.betRejected) continue;
    if (!rule.broken(g)) continue;
    passes = false;
    PopupBox(rule.box);
    if (rule.blanksField) BlankBetField();
    if (rule.rejectsEntry) g.betRejected = true;
  }
  return passes;
}

}  // namespace game
