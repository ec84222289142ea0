/*
 * Turns a phrase of colour words into one PC text attribute byte: it cuts the text at spaces and
 * tests each piece against two flag words and a table of names.
 */
#include "doorkit/output/colour_names.h"

#include <algorithm>
#include <array>

#include "doorkit/ascii_text.h"

namespace doorkit {
namespace {

struct ColourWord {
  std::string_view name;
  int colour;
};

constexpr std::array<ColourWord, 10> kColourWords = {{
    {"BLACK", 0}, {"BLUE", 1}, {"GREEN", 2}, {"CYAN", 3}, {"RED", 4},
    {"MAGENTA", 5}, {"YELLOW", 6}, {"BROWN", 6}, {"WHITE", 7}, {"GREY", 7},
}};

bool SameWord(std::string_view word, std::string_view name) { return EqualsIgnoringCase(word, name); }

}  // namespace

unsigned char ColourNameAttribute(std::string_view words) {
  int foreground = 7, background = 0, colourWords = 0;
  bool bright = false, flashing = false;
  std::size_t pos = 0;
  while (pos < words.size()) {
    const std::size_t end = std::min(words.find(' ', pos), words.size());
    const std::string_view word = words.substr(pos, end - pos);
    pos = end + 1;
    if (SameWord(word, "BRIGHT")) bright = true;
    if (SameWord(word, "FLASHING")) flashing = true;
    for (const ColourWord& colour : kColourWords) {
      // Words count by position, not by name: in "red blue green" green replaces blue as the
      // background.
      if (!SameWord(word, colour.name)) continue;
      (colourWords++ == 0 ? foreground : background) = colour.colour;
    }
  }
  // "bright cyan on blue" gives background 1, foreground 3 and bright: 16 + 3 + 8 = 27.
  return static_cast<unsigned char>(background * 16 + foreground + (bright ? 8 : 0) + (flashing ? 128 : 0));
}

}  // namespace doorkit
