#include "doorkit/emu/emulator.h"

#include <algorithm>

#include "doorkit/emu/dec_line_drawing.h"
#include "doorkit/screen/screen_ops.h"

namespace doorkit {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kAvatarLead = 0x16;   // ^V
constexpr unsigned char kAvatarRepeat = 0x19;  // ^Y
constexpr unsigned char kCancel = 0x18;        // CAN
constexpr unsigned char kSubstitute = 0x1A;    // SUB

// ANSI colour number to PC colour number (and back: the mapping is its own inverse).
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Argument bytes of each AVATAR ^V command (^V^Y reads a length first; see AvatarCommand).
int AvatarArgumentCount(unsigned char command) {
  switch (command) {
    case 0x01: return 1;  // attribute
    case 0x08: return 2;  // row, column
    case 0x0A:            // scroll area up: lines, top, left, bottom, right
    case 0x0B: return 5;  // scroll area down
    case 0x0C: return 3;  // clear area: attribute, lines, columns
    case 0x0D: return 4;  // fill area: attribute, character, lines, columns
    case 0x19: return 1;  // pattern repeat: length (then the pattern and the count)
    default: return 0;
  }
}

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

Emulator::Emulator(Screen& screen) : screen_(&screen) {
  shownAttribute_ = static_cast<unsigned char>(~screen.attribute);  // forces a sync on first Feed
}

bool Emulator::AttributePlain() const { return !reverse_ && !concealed_; }

bool Emulator::CharacterSetPlain() const { return !(shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_); }

void Emulator::Feed(std::string_view bytes) {
  Begin();
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

std::size_t Emulator::FeedThroughScreenErase(std::string_view bytes) {
  Begin();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Byte(static_cast<unsigned char>(bytes[i]));
    if (screenErased_) return i + 1;
  }
  return bytes.size();
}

void Emulator::Begin() {
  SyncAttribute();
  screen_->cursorRow = Clamp(screen_->cursorRow, 1, kScreenRows);
  screen_->cursorColumn = Clamp(screen_->cursorColumn, 1, kScreenColumns);
}

void Emulator::Byte(unsigned char c) {
  screenErased_ = false;
  switch (state_) {
    case State::kGround:
      Ground(c);
      break;
    case State::kEscape:
      if (c == '[') {
        state_ = State::kCsi;
        parameters_.fill(0);
        parameterCount_ = 0;
        privateMarker_ = false;
      } else if (c == kEsc) {
        // a second ESC starts afresh
      } else if (c == '7' || c == '8') {
        state_ = State::kGround;
        CsiDispatch(c == '7' ? 's' : 'u');
      } else if (c == 'M') {
        state_ = State::kGround;
        ReverseIndex();
      } else if (c == '(' || c == ')') {
        state_ = State::kDesignation;
        designatingG1_ = c == ')';
      } else if (c >= 0x20 && c < 0x7F) {
        state_ = State::kGround;  // a two-byte escape this model does not use
      } else if (c < 0x20) {
        if (c == kCancel || c == kSubstitute) state_ = State::kGround;
        else Control(c);
      } else {
        state_ = State::kGround;
        Ground(c);
      }
      break;
    case State::kDesignation:
      if (c >= 0x30 && c < 0x7F) {  // the final byte names the set: 0 line drawing, any other text
        state_ = State::kGround;
        (designatingG1_ ? g1LineDrawing_ : g0LineDrawing_) = c == '0';
      } else if (c >= 0x20 && c < 0x30) {
        // an intermediate byte of a longer name (ESC ( % 5 and the like)
      } else {
        state_ = State::kGround;
        Ground(c);
      }
      break;
    case State::kCsi:
    case State::kCsiIgnore:
      CsiByte(c);
      break;
    case State::kAvatar:
      AvatarCommand(c);
      break;
    case State::kAvatarArgs:
      if (avatarArgCount_ < static_cast<int>(avatarArgs_.size())) avatarArgs_[avatarArgCount_] = c;
      ++avatarArgCount_;
      if (avatarCommand_ == 0x19 && avatarArgCount_ == 1) {
        avatarArgsNeeded_ = 1 + c + 1;  // length, the pattern, the count
      }
      if (avatarArgCount_ >= avatarArgsNeeded_) {
        state_ = State::kGround;
        AvatarDispatch();
      }
      break;
    case State::kRepeat:
      avatarArgs_[avatarArgCount_++] = c;
      if (avatarArgCount_ == 2) {
        state_ = State::kGround;
        for (int i = 0; i < avatarArgs_[1]; ++i) {
          if (avatarArgs_[0] >= 0x20) Print(avatarArgs_[0]);
          else Control(avatarArgs_[0]);
        }
      }
      break;
  }
}

void Emulator::Ground(unsigned char c) {
  if (c == kEsc) {
    state_ = State::kEscape;
  } else if (c == kAvatarLead) {
    state_ = State::kAvatar;
  } else if (c == kAvatarRepeat) {
    state_ = State::kRepeat;
    avatarArgCount_ = 0;
  } else if (c < 0x20 || c == 0x7F) {
    Control(c);
  } else {
    Print(c);
  }
}

void Emulator::Print(unsigned char c) {
  Screen& s = *screen_;
  if (insertMode_) {
    for (int col = kScreenColumns; col > s.cursorColumn; --col) s.At(s.cursorRow, col) = s.At(s.cursorRow, col - 1);
  }
  // REP repeats the code, which the set then in use draws.
  lastPrinted_ = c;
  if (shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_) c = DecLineDrawingGlyph(c);
  s.At(s.cursorRow, s.cursorColumn) = Cell{c, s.attribute};
  if (s.cursorColumn < kScreenColumns) {
    ++s.cursorColumn;
    wrapPending_ = false;
  } else if (s.lineWrap) {
    s.cursorColumn = 1;
    LineFeed();
    wrapPending_ = true;
  }
}

void Emulator::Control(unsigned char c) {
  Screen& s = *screen_;
  switch (c) {
    case 0x08:  // BS
      Moved();
      if (s.cursorColumn > 1) --s.cursorColumn;
      break;
    case 0x09:  // TAB: to the next multiple of 8 plus one, never past column 80
      Moved();
      s.cursorColumn = std::min(kScreenColumns, (s.cursorColumn - 1) / 8 * 8 + 9);
      break;
    case 0x0A:  // LF
      Moved();
      LineFeed();
      break;
    case 0x0C:  // FF: clear screen
      FillRect(s, 1, 1, kScreenRows, kScreenColumns, Cell{' ', s.attribute});
      s.cursorRow = 1;
      s.cursorColumn = 1;
      wrapPending_ = false;
      cursorCertain_ = false;  // some terminals take FF as a line feed
      insertMode_ = false;
      break;
    case 0x0D:  // CR
      Moved();
      s.cursorColumn = 1;
      break;
    case 0x07:  // BEL
      if (observer_) observer_->Bell();
      break;
    case 0x0E:  // SO: G1 draws from now on
      shiftedOut_ = true;
      break;
    case 0x0F:  // SI: G0 again
      shiftedOut_ = false;
      break;
    default:  // everything else: nothing on the screen
      break;
  }
}

void Emulator::CsiByte(unsigned char c) {
  if (c >= 0x40 && c <= 0x7E) {
    const bool valid = state_ == State::kCsi;
    state_ = State::kGround;
    if (valid) CsiDispatch(c);
  } else if (c >= '0' && c <= '9') {
    if (parameterCount_ == 0) parameterCount_ = 1;
    if (parameterCount_ <= kMaxParameters) {
      int& p = parameters_[parameterCount_ - 1];
      p = std::min(p * 10 + (c - '0'), kMaxParameterValue);
    }
  } else if (c == ';') {
    if (parameterCount_ == 0) parameterCount_ = 1;
    if (parameterCount_ <= kMaxParameters) ++parameterCount_;
  } else if (c >= 0x3C && c <= 0x3F) {
    // A private marker belongs before the parameters.
    if (c == '?' && parameterCount_ == 0 && !privateMarker_) privateMarker_ = true;
    else state_ = State::kCsiIgnore;
  } else if (c >= 0x20 && c <= 0x2F) {
    state_ = State::kCsiIgnore;  // intermediate bytes: a sequence this model does not use
  } else if (c == kEsc) {
    state_ = State::kEscape;
  } else if (c == kCancel || c == kSubstitute) {
    state_ = State::kGround;
  } else if (c < 0x20) {
    Control(c);  // controls inside a sequence act as they stand
  } else {
    state_ = State::kGround;  // not part of any sequence: the sequence is dropped
    Ground(c);
  }
}

int Emulator::Parameter(int index, int fallback) const {
  if (index >= std::min(parameterCount_, kMaxParameters)) return fallback;
  return parameters_[index] == 0 ? fallback : parameters_[index];
}

void Emulator::CsiDispatch(unsigned char final) {
  Screen& s = *screen_;
  if (privateMarker_) {
    if ((final == 'h' || final == 'l') && Parameter(0, 0) == 7) s.lineWrap = final == 'h';
    return;
  }
  const int n = Parameter(0, 1);
  switch (final) {
    case 'H':
    case 'f':
      MoveTo(Parameter(0, 1), Parameter(1, 1));
      break;
    case 'A':
      Moved();
      s.cursorRow = std::max(1, s.cursorRow - n);
      break;
    case 'B':
      Moved();
      s.cursorRow = std::min(kScreenRows, s.cursorRow + n);
      break;
    case 'C':
      Moved();
      s.cursorColumn = std::min(kScreenColumns, s.cursorColumn + n);
      break;
    case 'D':
      Moved();
      s.cursorColumn = std::max(1, s.cursorColumn - n);
      break;
    case 'J': {
      Moved();
      const int mode = parameterCount_ ? parameters_[0] : 0;
      if (mode == 0) {
        FillRect(s, s.cursorRow, s.cursorColumn, s.cursorRow, kScreenColumns, Cell{' ', s.attribute});
        FillRect(s, s.cursorRow + 1, 1, kScreenRows, kScreenColumns, Cell{' ', s.attribute});
      } else if (mode == 1) {
        FillRect(s, 1, 1, s.cursorRow - 1, kScreenColumns, Cell{' ', s.attribute});
        FillRect(s, s.cursorRow, 1, s.cursorRow, s.cursorColumn, Cell{' ', s.attribute});
      } else if (mode == 2) {
        FillRect(s, 1, 1, kScreenRows, kScreenColumns, Cell{' ', s.attribute});
        s.cursorRow = 1;
        s.cursorColumn = 1;
        cursorCertain_ = false;  // not every terminal homes the cursor on ED 2
        screenErased_ = true;
      }
      break;
    }
    case 'K': {
      Moved();
      const int mode = parameterCount_ ? parameters_[0] : 0;
      if (mode == 0) FillRect(s, s.cursorRow, s.cursorColumn, s.cursorRow, kScreenColumns, Cell{' ', s.attribute});
      else if (mode == 1) FillRect(s, s.cursorRow, 1, s.cursorRow, s.cursorColumn, Cell{' ', s.attribute});
      else if (mode == 2) FillRect(s, s.cursorRow, 1, s.cursorRow, kScreenColumns, Cell{' ', s.attribute});
      break;
    }
    case 'm':
      Sgr();
      break;
    case 'b':  // REP: the last character drawn, again
      for (int i = 0; i < std::min(n, kScreenRows * kScreenColumns) && lastPrinted_; ++i) Print(lastPrinted_);
      break;
    case 'X':  // ECH: blanks from the cursor, which stays
      Moved();
      FillRect(s, s.cursorRow, s.cursorColumn, s.cursorRow, s.cursorColumn + n - 1, Cell{' ', s.attribute});
      break;
    case 'r': {  // DECSTBM: the scrolling region (all rows without parameters); the cursor goes home
      const int top = Parameter(0, 1), bottom = Parameter(1, kScreenRows);
      if (bottom > top && bottom <= kScreenRows) regionTop_ = top, regionBottom_ = bottom;
      else if (parameterCount_ == 0) regionTop_ = 1, regionBottom_ = kScreenRows;
      MoveTo(1, 1);
      cursorCertain_ = false;  // not every terminal homes it
      break;
    }
    case 's':
      savedRow_ = s.cursorRow;
      savedColumn_ = s.cursorColumn;
      savedCertain_ = CursorCertain();
      break;
    case 'u':
      s.cursorRow = savedRow_;
      s.cursorColumn = savedColumn_;
      cursorCertain_ = savedCertain_;
      wrapPending_ = false;
      break;
    default:
      break;  // queries and codes beyond the model's repertoire
  }
}

void Emulator::Sgr() {
  const int count = std::max(1, std::min(parameterCount_, kMaxParameters));
  for (int i = 0; i < count; ++i) {
    const int p = parameters_[i];
    if (p == 0) {
      foreground_ = 7;
      background_ = 0;
      bright_ = blink_ = reverse_ = concealed_ = false;
    } else if (p == 1) {
      bright_ = true;
    } else if (p == 5) {
      blink_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p == 8) {
      concealed_ = true;
    } else if (p == 22) {
      bright_ = false;
    } else if (p == 25) {
      blink_ = false;
    } else if (p == 27) {
      reverse_ = false;
    } else if (p == 28) {
      concealed_ = false;
    } else if (p >= 30 && p <= 37) {
      foreground_ = kPcColour[p - 30];
    } else if (p == 39) {
      foreground_ = 7;
    } else if (p >= 40 && p <= 47) {
      background_ = kPcColour[p - 40];
    } else if (p == 49) {
      background_ = 0;
    }
  }
  UpdateAttribute();
}

void Emulator::SyncAttribute() {
  if (screen_->attribute == shownAttribute_) return;
  // Someone set the attribute directly: the SGR state follows it.
  const unsigned char a = screen_->attribute;
  foreground_ = a & 0x07;
  bright_ = (a & 0x08) != 0;
  background_ = (a >> 4) & 0x07;
  blink_ = (a & 0x80) != 0;
  reverse_ = concealed_ = false;
  shownAttribute_ = a;
}

void Emulator::UpdateAttribute() {
  int fg = reverse_ ? background_ : foreground_;
  const int bg = reverse_ ? foreground_ : background_;
  if (concealed_) fg = bg;
  else if (bright_) fg |= 0x08;
  shownAttribute_ = static_cast<unsigned char>((blink_ ? 0x80 : 0) | (bg << 4) | fg);
  screen_->attribute = shownAttribute_;
}

void Emulator::AvatarCommand(unsigned char command) {
  avatarCommand_ = command;
  avatarArgCount_ = 0;
  avatarArgsNeeded_ = AvatarArgumentCount(command);
  if (command != 0x19 && command != 0x09) insertMode_ = false;
  if (avatarArgsNeeded_ > 0) {
    state_ = State::kAvatarArgs;
  } else {
    state_ = State::kGround;
    AvatarDispatch();
  }
}

void Emulator::AvatarDispatch() {
  Screen& s = *screen_;
  const auto arg = [this](int i) { return static_cast<int>(avatarArgs_[i]); };
  switch (avatarCommand_) {
    case 0x01:  // ^V^A attribute
      s.attribute = avatarArgs_[0];
      SyncAttribute();
      break;
    case 0x02:  // ^V^B blink on
      s.attribute = static_cast<unsigned char>(s.attribute | 0x80);
      blink_ = true;
      shownAttribute_ = s.attribute;
      break;
    case 0x03:  // ^V^C up
      Moved();
      s.cursorRow = std::max(1, s.cursorRow - 1);
      break;
    case 0x04:  // ^V^D down
      Moved();
      s.cursorRow = std::min(kScreenRows, s.cursorRow + 1);
      break;
    case 0x05:  // ^V^E left
      Moved();
      s.cursorColumn = std::max(1, s.cursorColumn - 1);
      break;
    case 0x06:  // ^V^F right
      Moved();
      s.cursorColumn = std::min(kScreenColumns, s.cursorColumn + 1);
      break;
    case 0x07:  // ^V^G clear to end of line
      Moved();
      FillRect(s, s.cursorRow, s.cursorColumn, s.cursorRow, kScreenColumns, Cell{' ', s.attribute});
      break;
    case 0x08:  // ^V^H row column
      MoveTo(arg(0), arg(1));
      break;
    case 0x09:  // ^V^I insert mode, until the next ^V command other than ^V^Y
      insertMode_ = true;
      break;
    case 0x0A:  // ^V^J scroll an area up
      ScrollRectUp(s, arg(1), arg(2), arg(3), arg(4), arg(0), Cell{' ', s.attribute});
      break;
    case 0x0B:  // ^V^K scroll an area down
      ScrollRectDown(s, arg(1), arg(2), arg(3), arg(4), arg(0), Cell{' ', s.attribute});
      break;
    case 0x0C:  // ^V^L clear an area from the cursor, taking its attribute
      s.attribute = avatarArgs_[0];
      SyncAttribute();
      FillRect(s, s.cursorRow, s.cursorColumn, s.cursorRow + arg(1) - 1, s.cursorColumn + arg(2) - 1, Cell{' ', s.attribute});
      break;
    case 0x0D:  // ^V^M fill an area from the cursor with a character
      s.attribute = avatarArgs_[0];
      SyncAttribute();
      FillRect(s, s.cursorRow, s.cursorColumn, s.cursorRow + arg(2) - 1, s.cursorColumn + arg(3) - 1,
               Cell{avatarArgs_[1], s.attribute});
      break;
    case 0x0E:  // ^V^N delete the character under the cursor
      for (int col = s.cursorColumn; col < kScreenColumns; ++col) s.At(s.cursorRow, col) = s.At(s.cursorRow, col + 1);
      s.At(s.cursorRow, kScreenColumns) = Cell{' ', s.attribute};
      break;
    case 0x19:  // ^V^Y pattern repeat
      PatternRepeat();
      break;
    default:
      break;  // unknown commands are skipped
  }
}

void Emulator::PatternRepeat() {
  const int length = std::min<int>(avatarArgs_[0], kMaxPattern);
  const int count = avatarArgs_[std::min(avatarArgCount_ - 1, static_cast<int>(avatarArgs_.size()) - 1)];
  if (avatarArgs_[0] > kMaxPattern) return;  // longer than any screen line: dropped
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < length; ++i) {
      const unsigned char c = avatarArgs_[1 + i];
      if (c >= 0x20 && c != 0x7F) Print(c);
      else Control(c);
    }
  }
}

void Emulator::MoveTo(int row, int column) {
  screen_->cursorRow = Clamp(row, 1, kScreenRows);
  screen_->cursorColumn = Clamp(column, 1, kScreenColumns);
  cursorCertain_ = true;
  wrapPending_ = false;
}

void Emulator::Moved() {
  if (wrapPending_) cursorCertain_ = false;
  wrapPending_ = false;
}

// A line feed on the scrolling region's last row scrolls the region (the whole screen unless a
// region is set); below it the cursor goes down to row 25 and stays there.
void Emulator::LineFeed() {
  const bool wholeScreen = regionTop_ == 1 && regionBottom_ == kScreenRows;
  if (screen_->cursorRow != regionBottom_) {
    if (screen_->cursorRow < kScreenRows) ++screen_->cursorRow;
    return;
  }
  if (wholeScreen && observer_) observer_->BeforeScroll();
  ScrollRectUp(*screen_, regionTop_, 1, regionBottom_, kScreenColumns, 1, Cell{' ', screen_->attribute});
}

// RI: up a row, or on the scrolling region's first row, the region down by one.
void Emulator::ReverseIndex() {
  Moved();
  if (screen_->cursorRow == regionTop_)
    ScrollRectDown(*screen_, regionTop_, 1, regionBottom_, kScreenColumns, 1, Cell{' ', screen_->attribute});
  else if (screen_->cursorRow > 1)
    --screen_->cursorRow;
}

}  // namespace doorkit
