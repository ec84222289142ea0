#pragma once
// An 80 x 25 view (the local view with its status line) drawn on a terminal of any size, each
// row in place from the top-left corner. A larger terminal stays blank beyond the view; a
// smaller one shows the rows and columns that fit, with a one-line notice on its last row. Pure:
// the bytes (CP437, ANSI) are for the caller of Draw to write.
#include <string>

#include "doorkit/screen/screen.h"

namespace doorkit {

class TerminalView {
 public:
  TerminalSize size() const { return size_; }
  // The terminal's size; when it changes, the next Draw clears the terminal and draws whole.
  void Resize(TerminalSize size);
  // What the terminal shows is no longer known: the next Draw clears it and draws whole.
  void Forget() { known_ = false; }
  // The bytes that bring the terminal to `view`; empty when it shows it already.
  std::string Draw(const Screen& view);

 private:
  Screen Fit(const Screen& view) const;
  int LastRow() const;  // the last row of the terminal that Draw writes

  TerminalSize size_;
  Screen shown_;    // what the terminal shows in its first 80 x 25 cells
  Screen drawn_;    // the view the terminal shows
  bool known_ = false;
};

}  // namespace doorkit
