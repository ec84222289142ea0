// Screen files and redraws checked against an independent emulator (pyte): the kit's model
// of a screen must be what a terminal shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "doorkit/emu/emulator.h"
#include "doorkit/render/render.h"
#include "support/pyte_screen.h"
#include "support/screen_compare.h"

namespace {

using doorkit::Screen;
using testing_support::PyteOptions;
using testing_support::PyteScreen;
using testing_support::PyteTerminal;

std::filesystem::path CorpusDirectory() { return std::filesystem::path(CUBE_TEST_DATA_DIR) / "screens"; }

Screen KitScreen(std::string_view bytes, const Screen& start = Screen{}) {
  Screen screen = start;
  doorkit::Emulator emulator(screen);
  emulator.Feed(bytes);
  return screen;
}

// pyte reports cells and cursor; the rest of the comparison follows the kit.
Screen WithStateOf(Screen pyte, const Screen& kit) {
  pyte.attribute = kit.attribute;
  pyte.lineWrap = kit.lineWrap;
  return pyte;
}

TEST(ScreenCorpus, KitAndPyteShowTheSameScreen) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDirectory())) {
    const auto& path = entry.path();
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto pyte = PyteScreen(bytes, PyteOptions{PyteTerminal::kBbs, path.extension() == ".avt"});
    ASSERT_TRUE(pyte) << "python3 with pyte is needed (scripts/install-deps.sh)";
    const Screen kit = KitScreen(bytes);
    EXPECT_EQ(testing_support::DescribeDifference(WithStateOf(*pyte, kit), kit), "");
    ++files;
  }
  EXPECT_GE(files, 7);
}

// Redraws work on terminals that wrap at once and on those that wait for the next character,
// and on those whose ED 2 leaves the cursor where it was.
TEST(ScreenCorpus, RedrawsShowTheSameOnEveryTerminal) {
  std::mt19937 random(2024);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 12; ++round) {
    Screen shown, wanted;
    for (Screen* screen : {&shown, &wanted})
      for (int stroke = 0; stroke < 12; ++stroke) {
        const int row = pick(1, 25), column = pick(1, 80), length = pick(1, 80);
        const auto attribute = static_cast<unsigned char>(pick(0, 255));
        for (int c = column; c < std::min(81, column + length); ++c)
          screen->At(row, c) = doorkit::Cell{static_cast<unsigned char>(pick(0, 3) ? 'a' + pick(0, 25) : ' '), attribute};
      }
    wanted.cursorRow = pick(1, 25);
    wanted.cursorColumn = pick(1, 80);
    wanted.attribute = static_cast<unsigned char>(pick(0, 255));
    wanted.At(25, 80) = shown.At(25, 80);
    // Both screens reached from blank by the kit's own drawing, so pyte can start from blank.
    const std::string drawShown = doorkit::RenderDiff(Screen{}, shown, doorkit::Repertoire::kAnsi);
    const std::string redraw = doorkit::RenderDiff(shown, wanted, doorkit::Repertoire::kAnsi);
    for (PyteTerminal terminal : {PyteTerminal::kBbs, PyteTerminal::kXterm}) {
      const auto pyte = PyteScreen(drawShown + redraw, PyteOptions{terminal, false});
      ASSERT_TRUE(pyte);
      Screen expected = wanted;
      expected.At(25, 80) = pyte->At(25, 80);
      EXPECT_EQ(testing_support::DescribeDifference(WithStateOf(*pyte, expected), expected), "")
          << "round " << round << (terminal == PyteTerminal::kXterm ? " (xterm)" : " (bbs)");
    }
  }
}

}  // namespace
