/*
 * Draws the pop-up boxes from one table, in which a row gives a box's size, texts, key wait and
 * what happens to the board beneath. PopupBox saves the covered rectangle, draws four rows, waits
 * for the key and may put the rectangle back. The saved cells and lastSaved belong together and
 * hold one rectangle at a time, so a box that saves replaces what an earlier one kept.
 */
#include "game/popup_box.h"

#include <array>
#include <cstdio>
#include <string>

#include "common/blue_box.h"
#include "doorkit/cp437.h"
#include "doorkit/door.h"
#include "game/game_state.h"

namespace game {
namespace {

constexpr int kTopRow = 10;
constexpr Rectangle kNarrowRectangle{24, 10, 55, 13};
// Converted so that the fraction is a single byte and the text keeps the 29 columns that fill the
// box.
constexpr auto kQuarterLine = cp437::Text(" You must bet at least ¼ of  ");
constexpr auto kHalfLine = cp437::Text(" You must bet at least ½ of  ");

// Indexed by Popup.
constexpr std::array<PopupSpec, 10> kPopups = {{
    {34, 23, Rectangle{23, 10, 56, 13}, Restore::kOnNo, KeyWait::kYesNo, 1,
     "Are You Sure You Want To Quit? ", "        (Y)es    (N)o          "},
    {32, 24, kNarrowRectangle, Restore::kAlways, KeyWait::kAnyKey, 1,
     " You don't have that much!!  ", " Press Any Key To Continue.  "},
    {32, 24, kNarrowRectangle, Restore::kAlways, KeyWait::kAnyKey, 1,
     "    Please Re-Enter Bet.     ", " Press Any Key To Continue.  "},
    {32, 24, kNarrowRectangle, Restore::kAlways, KeyWait::kAnyKey, 1,
     kQuarterLine, " your money! Press Any Key.  "},
    {32, 24, kNarrowRectangle, Restore::kAlways, KeyWait::kAnyKey, 1,
     kHalfLine, " your money! Press Any Key.  "},
    {32, 24, kNarrowRectangle, Restore::kAlways, KeyWait::kAnyKey, 1,
     "       You are broke!        ", " Press Any Key To Continue.  "},
    // The bonus box's rectangle reaches one column beyond its right edge.
    {38, 22, Rectangle{22, 10, 60, 13}, Restore::kAlways, KeyWait::kAnyKey, 1,
     " You have won the maximum amount!  ", "A Bonus of $500000 has been added! "},
    // Its second line, with the amount, comes from WonText.
    {32, 24, kNarrowRectangle, Restore::kNever, KeyWait::kAnyKey, 1, "", " Press Any Key To Continue.  "},
    {32, 24, std::nullopt, Restore::kNever, KeyWait::kAnyKey, 2,
     "Press Any Key for the Next  ", " Game or Press Q to Quit.   "},
    {32, 24, std::nullopt, Restore::kNever, KeyWait::kAnyKey, 1,
     "You have played the maximum  ", " number of games for today.  "},
}};
// Compares the counts alone; the rows must also stand in the order of the enumerators, since
// SpecOf uses the value as index.
static_assert(kPopups.size() == static_cast<std::size_t>(Popup::kLastGame) + 1, "one row for each box");

// A box without a rectangle leaves this alone, so restoring after the next-game box brings back
// what an earlier box covered.
Rectangle lastSaved = kNarrowRectangle;

std::string TextLine(int lead, std::string_view text) {
  return common::BlueBoxRow(std::string(static_cast<std::size_t>(lead), ' ') + "`bright cyan on blue`" +
                            std::string(text));
}

}  // namespace

const PopupSpec& SpecOf(Popup box) { return kPopups[static_cast<std::size_t>(box)]; }

// The padding keeps the line at 29 characters for up to 7 digits: 200 is followed by four spaces,
// 2138400 by none, then the five fixed ones.
WonLine WonText(long betMoney) {
  WonLine line{};
  std::snprintf(line.text, sizeof line.text, "   You have won: %-7ld     ", betMoney);
  return line;
}

char PopupBox(Popup box, std::optional<std::string_view> line2) {
  const PopupSpec& layout = SpecOf(box);
  // Has to happen before drawing, or the box itself would be saved.
  if (layout.saved) {
    lastSaved = *layout.saved;
    DoorGetText(lastSaved.left, lastSaved.top, lastSaved.right, lastSaved.bottom, screenBuffer.data());
  }
  const std::string lines[] = {common::BlueBoxTop(layout.width), TextLine(layout.lead, line2.value_or(layout.line2)),
                               TextLine(layout.lead, layout.line3), common::BlueBoxBottom(layout.width)};
  for (int i = 0; i < 4; ++i) {
    DoorSetCursor(kTopRow + i, layout.column);
    DoorPrintf("%s", lines[i].c_str());
  }
  DoorSetCursor(23, 80);
  const char key = layout.wait == KeyWait::kYesNo ? DoorGetAnswer("YN") : DoorGetKey(true);
  // After a yes to the quit question the box stays on the screen.
  if (layout.restore == Restore::kAlways || (layout.restore == Restore::kOnNo && key == 'N')) RestoreSavedRectangle();
  return key;
}

void RestoreSavedRectangle() {
  DoorPutText(lastSaved.left, lastSaved.top, lastSaved.right, lastSaved.bottom, screenBuffer.data());
}

}  // namespace game
