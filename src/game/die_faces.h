#pragma once
// The 15 die slots of the game board and the six faces drawn into them.
#include <array>
#include <string_view>

namespace game {

constexpr int kDieSlots = 15;
constexpr int kFaceWidth = 7;
constexpr int kFaceRows = 3;

// Where a face stands in its slot: the top row and left column of its 7 x 3 block.
struct DieSlot {
  int top;
  int left;
};

// Slot 1 (index 0) holds the opening die; slots 1 to 6 are the bottom row of the board, 7 to 12
// the middle row and 13 to 15 the three frames at the top right.
inline constexpr std::array<DieSlot, kDieSlots> kDieSlotPositions = {{
    {14, 4}, {14, 17}, {14, 30}, {14, 43}, {14, 56}, {14, 69},
    {9, 4}, {9, 17}, {9, 30}, {9, 43}, {9, 56}, {9, 69},
    {3, 37}, {3, 53}, {3, 69},
}};

// The slots from this one on are drawn in red.
constexpr int kFirstRedSlot = 13;

// The three rows of a face; an empty row is blank.
using DieFace = std::array<std::string_view, kFaceRows>;
const DieFace& FaceOf(int value);  // value 1 to 6

// Draws `currentDie` of the game state into a slot (1 to 15); a value outside 1 to 6 draws
// nothing.
void DrawDie(int slot);

}  // namespace game
