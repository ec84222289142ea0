/*
 * Gives the one game state and the shared screen buffer their storage.
 */
#include "game/game_state.h"

namespace game {

GameState gameState;
std::array<unsigned char, kDoorScreenBufferSize> screenBuffer{};

}  // namespace game
