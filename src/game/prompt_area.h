#pragma once
// The prompt area of the board: rows 19 to 22 from column 2, 19 columns, blue on grey.
#include <array>
#include <string_view>

namespace game {

// The first, third and fourth lines; the second is always blank.
struct PromptText {
  std::string_view first, third, fourth;
};

inline constexpr PromptText kBetPrompt{" Enter Your Bet    ", " Press Q To Quit   ", " Press H For Help  "};
inline constexpr PromptText kGuessPrompt{" Next Die Will Be: ",
                                         "     (`bright blue on grey`H`blue on grey`)igher      ",
                                         "     (`bright blue on grey`L`blue on grey`)ower       "};

void ShowPrompt(const PromptText& prompt);

}  // namespace game
