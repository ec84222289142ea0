#include "cfgtool/large_letters.h"

#include <array>

#include "common/colours.h"
#include "doorkit/cp437.h"

namespace cfgtool {
namespace {

// The font: the letters it has, then each of the three rows of all its letters in that order,
// a "|" between two letters.
constexpr std::string_view kLetters = "ACDEFGILMNORTU";
constexpr auto kTop = cp437::Text("┌──┐|┌───|┬──┐|┌───|┌───|┌───|─┬─|┬   |┌─┬─┐|┌┐ ┬|┌──┐|┌──┐|──┬──|┬  ┬");
constexpr auto kMiddle = cp437::Text("├──┤|│   |│  │|├── |├── |│ ─┐| │ |│   |│ │ │|│└┐│|│  │|├─┬┘|  │  |│  │");
constexpr auto kBottom = cp437::Text("┴  ┴|└───|┴──┘|└───|┴   |└──┘|─┴─|└───|┴   ┴|┴ └┘|└──┘|┴ └─|  ┴  |└──┘");
constexpr std::array<std::string_view, 3> kRows = {kTop.view(), kMiddle.view(), kBottom.view()};

// One row of the letter at `index` in kLetters.
std::string_view LetterRow(std::size_t row, std::size_t index) {
  std::string_view rest = kRows[row];
  for (std::size_t i = 0; i < index; ++i) rest.remove_prefix(rest.find('|') + 1);
  return rest.substr(0, rest.find('|'));
}

constexpr std::array<unsigned char, 3> kRowColours = {
    common::Attr(common::kWhite, common::kGrey),
    common::Attr(common::kBrightBlue, common::kGrey),
    common::Attr(common::kBlue, common::kGrey),
};

// Calls `draw` with the index in kLetters of each letter of the word that the font has and the
// column it starts at; returns the columns the word takes.
template <typename Draw>
int Lay(std::string_view word, int left, Draw draw) {
  int column = left;
  bool first = true;
  for (const char c : word) {
    const std::size_t index = kLetters.find(c);
    if (index == std::string_view::npos) continue;
    if (!first) ++column;
    first = false;
    draw(index, column);
    column += static_cast<int>(LetterRow(0, index).size());
  }
  return column - left;
}

}  // namespace

int LargeWordWidth(std::string_view word) {
  return Lay(word, 0, [](std::size_t, int) {});
}

void DrawLargeWord(common::ScreenCanvas& canvas, int top, int left, std::string_view word) {
  Lay(word, left, [&](std::size_t index, int column) {
    for (std::size_t row = 0; row < kRows.size(); ++row)
      canvas.Text(top + static_cast<int>(row), column, LetterRow(row, index), kRowColours[row]);
  });
}

}  // namespace cfgtool
