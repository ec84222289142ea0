/*
 * Builds two fixed full screens from constant tables of parts. Each public function hands its
 * table to Encode, which draws it on a new canvas and returns the result as ANSI text. Nothing is
 * kept between calls, so the functions can be called in any order.
 */
#include "standings/screens.h"

#include "standings/screen_parts.h"

namespace standings {
namespace {

using P = ScreenPart;
using common::kBlack, common::kBlue, common::kRed, common::kGrey;

// The order matters: the panel's fill comes first because it would wipe out whatever was drawn
// before it, and each frame precedes its text. The 17 characters of the title run from column 32
// to 48, inside the sunken frame of columns 30 to 50.
constexpr P kNoGamesLeft[] = {
    {P::kPanel, 2, 1, 22, 79, OnGrey(kBlack)},
    {P::kDie, 3, 2, 9, 16, kBlue},
    {P::kRaised, 3, 26, 9, 54, 0},
    {P::kSunken, 5, 30, 7, 50, 0},
    {P::kText, 6, 32, 0, 0, OnGrey(kBlue), kTitle},
    {P::kDie, 3, 64, 9, 78, kRed},
    {P::kRaised, 10, 28, 12, 52, 0},
    {P::kText, 11, 30, 0, 0, OnGrey(kBlack), "A BBS door dice game"},
    {P::kRaised, 13, 17, 16, 63, 0},
    {P::kText, 14, 19, 0, 0, OnGrey(kBlue), "You have already played the maximum number"},
    {P::kText, 15, 19, 0, 0, OnGrey(kBlue), "of games for today.   Play again tommorow."},
    {P::kDie, 16, 2, 22, 16, kRed},
    {P::kRaised, 17, 22, 21, 58, 0},
    {P::kSunken, 18, 24, 20, 56, 0},
    {P::kText, 19, 30, 0, 0, OnGrey(kRed), "Press Any Key To Exit"},
    {P::kDie, 16, 64, 22, 78, kBlue},
};

// The lower box spans rows 11 to 19 and has fixed text only on rows 12 and 13; the rows below stay
// blank for lines written later.
constexpr P kMonthlyReset[] = {
    {P::kPanel, 4, 1, 19, 79, OnGrey(kBlack)},
    {P::kDie, 4, 2, 10, 16, kBlue},
    {P::kRaised, 4, 26, 10, 54, 0},
    {P::kSunken, 6, 30, 8, 50, 0},
    {P::kText, 7, 32, 0, 0, OnGrey(kBlack), kTitle},
    {P::kDie, 4, 64, 10, 78, kRed},
    {P::kRaised, 11, 1, 19, 79, 0},
    {P::kText, 12, 3, 0, 0, OnGrey(kBlue), "Monthly Reset"},
    {P::kText, 13, 3, 0, 0, OnGrey(kBlue), "Please Hold..."},
};

std::string Encode(std::span<const P> parts, int lastRow) {
  common::ScreenCanvas canvas;
  Draw(canvas, parts);
  return canvas.ToAnsi(lastRow);
}

}  // namespace

// The row number matches the bottom of the table's panel, here 22, so a part placed lower needs a
// larger one.
std::string NoGamesLeftScreen() { return Encode(kNoGamesLeft, 22); }
std::string MonthlyResetScreen() { return Encode(kMonthlyReset, 19); }

}  // namespace standings
