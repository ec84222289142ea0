// The output operations of door.h: each changes the program's screen; the caller gets the
// difference as a frame at the next wait (caller_output.h). A plain terminal, which has no
// codes to place text, gets the text itself.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "doorkit/kit_internal.h"
#include "doorkit/output/colour_names.h"
#include "doorkit/output/caller_frames.h"
#include "doorkit/screen/screen_ops.h"

namespace doorkit {
namespace {

// Longest DoorRepeat: more than this many characters is never meant for an 80 x 25 screen.
constexpr int kMaxRepeat = 65535;
constexpr std::size_t kCellBytes = 2 * kScreenRows * kScreenColumns;
// The cells, then the cursor row and column, the attribute and line wrap.
static_assert(kCellBytes + 4 == kDoorScreenBufferSize);

Screen& Local() { return Kit().output.local; }
bool PlainCaller() { return !CallerRepertoire(); }

// Text as the program wrote it, through the program's screen's emulation.
void ShowText(std::string_view text) {
  if (text.empty()) return;
  OutputState& output = Kit().output;
  output.programChanged = true;  // a scroll or a bell in the text sends what came before it
  output.localEmulator.Feed(text);
  if (PlainCaller()) SendToCallerTracked(text);
  NoteProgramScreenChanged(static_cast<int>(text.size()));
}

void SetAttribute(int attribute) {
  Local().attribute = static_cast<unsigned char>(attribute & 0xFF);
  NoteProgramScreenChanged();
}

bool ValidRect(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= kScreenColumns && bottom <= kScreenRows && left <= right && top <= bottom;
}

}  // namespace
}  // namespace doorkit

using doorkit::Kit;
using doorkit::LocalScreenChanged;

void DoorPrintf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) return;
  std::string_view rest(text, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1));
  // Plain text and colour changes between back-quotes; a back-quote without its partner is text.
  while (!rest.empty()) {
    const std::size_t open = rest.find('`');
    const std::size_t close = open == std::string_view::npos ? open : rest.find('`', open + 1);
    if (close == std::string_view::npos) {
      doorkit::ShowText(rest);
      break;
    }
    doorkit::ShowText(rest.substr(0, open));
    doorkit::SetAttribute(doorkit::ColourNameAttribute(rest.substr(open + 1, close - open - 1)));
    rest.remove_prefix(close + 1);
  }
  LocalScreenChanged();
}

void DoorDisplay(const char* bytes, int length, bool localEcho) {
  if (!bytes || length <= 0) return;
  const std::string_view text(bytes, static_cast<std::size_t>(length));
  if (localEcho) doorkit::ShowText(text);
  else doorkit::SendToCallerTracked(text);  // for the caller alone
  LocalScreenChanged();
}

void DoorDisplayEmulated(const char* text, int length, bool send) {
  if (!text || length <= 0) return;
  const std::string_view bytes(text, static_cast<std::size_t>(length));
  if (send) {
    doorkit::ShowText(bytes);
  } else {
    // The caller has a rendition of its own (such as a RIP screen) of what the program shows.
    doorkit::SendCallerFrame();
    doorkit::OutputState& output = Kit().output;
    output.localOnly = true;
    output.localEmulator.Feed(bytes);
    output.localOnly = false;
    doorkit::TakeCallerAsShown();
  }
  LocalScreenChanged();
}

void DoorPutChar(char character) {
  doorkit::ShowText({&character, 1});
  LocalScreenChanged();
}

void DoorRepeat(char character, int count) {
  count = std::min(count, doorkit::kMaxRepeat);
  if (count <= 0) return;
  doorkit::ShowText(std::string(static_cast<std::size_t>(count), character));
  LocalScreenChanged();
}

void DoorClearScreen() {
  doorkit::Screen& local = doorkit::Local();
  doorkit::FillRect(local, 1, 1, doorkit::kScreenRows, doorkit::kScreenColumns, doorkit::Cell{' ', local.attribute});
  local.cursorRow = local.cursorColumn = 1;
  if (doorkit::PlainCaller()) doorkit::SendToCallerTracked("\x0c");  // form feed clears a plain terminal
  doorkit::NoteProgramScreenChanged();
  LocalScreenChanged();
}

void DoorClearLine() {
  doorkit::Screen& local = doorkit::Local();
  doorkit::FillRect(local, local.cursorRow, local.cursorColumn, local.cursorRow, doorkit::kScreenColumns,
                    doorkit::Cell{' ', local.attribute});
  doorkit::NoteProgramScreenChanged();
  LocalScreenChanged();
}

void DoorSetCursor(int row, int column) {
  doorkit::Screen& local = doorkit::Local();
  local.cursorRow = std::clamp(row, 1, doorkit::kScreenRows);
  local.cursorColumn = std::clamp(column, 1, doorkit::kScreenColumns);
  doorkit::NoteProgramScreenChanged();
  LocalScreenChanged();
}

void DoorSetColour(int foreground, int background) {
  doorkit::SetAttribute(((background & 0x0F) << 4) | (foreground & 0x0F));
  LocalScreenChanged();
}

void DoorSetAttrib(int attribute) {
  doorkit::SetAttribute(attribute);
  LocalScreenChanged();
}

// The buffer: 80 x 25 cells of character and attribute, row by row, then the cursor's row and
// column, the current attribute and the line-wrap switch.
void DoorSaveScreen(unsigned char* buffer) {
  if (!buffer) return;
  const doorkit::Screen& local = doorkit::Local();
  std::size_t i = 0;
  for (const doorkit::Cell& cell : local.cells) {
    buffer[i++] = cell.character;
    buffer[i++] = cell.attribute;
  }
  buffer[doorkit::kCellBytes] = static_cast<unsigned char>(local.cursorRow);
  buffer[doorkit::kCellBytes + 1] = static_cast<unsigned char>(local.cursorColumn);
  buffer[doorkit::kCellBytes + 2] = local.attribute;
  buffer[doorkit::kCellBytes + 3] = local.lineWrap ? 1 : 0;
}

void DoorRestoreScreen(const unsigned char* buffer) {
  if (!buffer) return;
  doorkit::Screen& local = doorkit::Local();
  std::size_t i = 0;
  for (doorkit::Cell& cell : local.cells) {
    cell.character = buffer[i++];
    cell.attribute = buffer[i++];
  }
  local.cursorRow = std::clamp<int>(buffer[doorkit::kCellBytes], 1, doorkit::kScreenRows);
  local.cursorColumn = std::clamp<int>(buffer[doorkit::kCellBytes + 1], 1, doorkit::kScreenColumns);
  local.attribute = buffer[doorkit::kCellBytes + 2];
  local.lineWrap = (buffer[doorkit::kCellBytes + 3] & 1) != 0;
  doorkit::NoteProgramScreenChanged();
  LocalScreenChanged();
}

// Rectangles: inclusive, within the screen; any other rectangle is left alone.
void DoorGetText(int left, int top, int right, int bottom, unsigned char* buffer) {
  if (!buffer || !doorkit::ValidRect(left, top, right, bottom)) return;
  const doorkit::Screen& local = doorkit::Local();
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      *buffer++ = local.At(row, column).character;
      *buffer++ = local.At(row, column).attribute;
    }
}

void DoorPutText(int left, int top, int right, int bottom, const unsigned char* buffer) {
  if (!buffer || !doorkit::ValidRect(left, top, right, bottom)) return;
  doorkit::Screen& local = doorkit::Local();
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      local.At(row, column).character = *buffer++;
      local.At(row, column).attribute = *buffer++;
    }
  doorkit::NoteProgramScreenChanged((right - left + 1) * (bottom - top + 1));
  LocalScreenChanged();
}

void DoorScroll(int left, int top, int right, int bottom, int lines, int /*flags*/) {
  if (!doorkit::ValidRect(left, top, right, bottom) || lines <= 0) return;
  lines = std::min(lines, bottom - top + 1);
  if (doorkit::CallerRepertoire() == doorkit::Repertoire::kAvatar) {
    // ^V^J scrolls the area on the terminal itself, from the screen as it was; the next frame
    // mends what differs.
    doorkit::SendToCallerTracked(std::string{'\x16', '\x0a', static_cast<char>(lines), static_cast<char>(top),
                                             static_cast<char>(left), static_cast<char>(bottom),
                                             static_cast<char>(right)});
  }
  doorkit::Screen& local = doorkit::Local();
  doorkit::ScrollRectUp(local, top, left, bottom, right, lines, doorkit::Cell{' ', local.attribute});
  doorkit::NoteProgramScreenChanged();
  LocalScreenChanged();
}
