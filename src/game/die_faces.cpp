/*
 * Draws the value of currentDie as rows of asterisks into a board slot, white on blue or red.
 */
#include "game/die_faces.h"

#include "common/colours.h"
#include "doorkit/door.h"
#include "game/game_state.h"

namespace game {
namespace {

constexpr std::string_view kCentre = "   *   ";
constexpr std::string_view kSides = " *   * ";

constexpr std::array<DieFace, 6> kFaces = {{
    {"", kCentre, ""},
    {kCentre, "", kCentre},
    {kCentre, kCentre, kCentre},
    {kSides, "", kSides},
    {kSides, kCentre, kSides},
    {kSides, kSides, kSides},
}};

}  // namespace

const DieFace& FaceOf(int value) { return kFaces[static_cast<std::size_t>(value - 1)]; }

void DrawDie(int slot) {
  const int value = gameState.currentDie;
  // FaceOf does not check its value, so this test keeps its index within 0 to 5 and the slot's
  // within 0 to 14.
  if (value < 1 || value > 6 || slot < 1 || slot > kDieSlots) return;
  const DieSlot& place = kDieSlotPositions[static_cast<std::size_t>(slot - 1)];
  DoorSetColour(common::kWhite, slot >= kFirstRedSlot ? common::kRed : common::kBlue);
  const DieFace& face = FaceOf(value);
  for (int row = 0; row < kFaceRows; ++row) {
    DoorSetCursor(place.top + row, place.left);
    const std::string_view text = face[static_cast<std::size_t>(row)];
    // An empty row still prints seven spaces, so that the background colour fills the block and an
    // older face is wiped.
    if (text.empty())
      DoorRepeat(' ', kFaceWidth);
    else
      DoorPrintf("%.*s", static_cast<int>(text.size()), text.data());
  }
}

}  // namespace game
