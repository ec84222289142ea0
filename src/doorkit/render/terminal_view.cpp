#include "doorkit/render/terminal_view.h"

#include <algorithm>
#include <cstdio>

#include "doorkit/emu/emulator.h"
#include "doorkit/render/render.h"

namespace doorkit {
namespace {

constexpr unsigned char kBlank = 0x07;
constexpr unsigned char kNoticeAttribute = 0x4F;  // bright white on red

bool Smaller(TerminalSize size) { return size.rows < kScreenRows || size.columns < kScreenColumns; }

}  // namespace

void TerminalView::Resize(TerminalSize size) {
  size.rows = std::max(size.rows, 1);
  size.columns = std::max(size.columns, 1);
  if (size == size_) return;
  size_ = size;
  known_ = false;
}

int TerminalView::LastRow() const { return std::min(size_.rows, kScreenRows); }

// The view as the terminal can show it: on a smaller terminal the rows and columns that fit,
// never its last column (writing there wraps or not, as terminals differ), and the notice on
// its last row; blanks elsewhere.
Screen TerminalView::Fit(const Screen& view) const {
  if (!Smaller(size_)) return view;
  Screen fitted = view;
  const int noticeRow = LastRow();
  const int rows = noticeRow - 1;
  const int columns = std::min(size_.columns - 1, kScreenColumns);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c)
      if (r > rows || c > columns) fitted.At(r, c) = Cell{' ', kBlank};
  char notice[128];
  std::snprintf(notice, sizeof notice, " This terminal is %d x %d; the door's screen is 80 x 25: enlarge it to see all ",
                size_.columns, size_.rows);
  for (int c = 1; c <= columns && notice[c - 1]; ++c)
    fitted.At(noticeRow, c) = Cell{static_cast<unsigned char>(notice[c - 1]), kNoticeAttribute};
  fitted.cursorRow = std::clamp(view.cursorRow, 1, std::max(rows, 1));
  fitted.cursorColumn = std::clamp(view.cursorColumn, 1, std::max(columns, 1));
  return fitted;
}

std::string TerminalView::Draw(const Screen& view) {
  if (known_ && view == drawn_) return {};
  std::string bytes;
  const bool fresh = !known_;
  if (fresh) {
    bytes = "\x1b[0m\x1b[2J\x1b[H";
    shown_ = Screen{};
    known_ = true;
  }
  const Screen fitted = Fit(view);
  RenderStart start;
  // A terminal whose default colours are dark on light was cleared in its own: the first frame
  // clears it again in colours given explicitly.
  start.screenKnown = start.attributeKnown = start.cursorKnown = !fresh;
  start.widerTerminal = size_.columns > kScreenColumns;
  start.smallerTerminal = Smaller(size_);
  start.terminalRows = size_.rows;
  const std::string frame = RenderDiff(shown_, fitted, Repertoire::kAnsi, 1, LastRow(), start);
  Emulator(shown_).Feed(frame);
  shown_.cursorRow = fitted.cursorRow;  // each frame ends with the cursor placed
  shown_.cursorColumn = fitted.cursorColumn;
  drawn_ = view;
  return bytes + frame;
}

}  // namespace doorkit
