#include "doorkit/render/render.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string_view>

#include "doorkit/cp437.h"
#include "doorkit/emu/dec_line_drawing.h"
#include "doorkit/render/band_shift.h"

namespace doorkit {
namespace {

// PC colour number to ANSI colour number.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr char kEsc = '\x1b';
constexpr char kAvatarLead = '\x16';    // ^V
constexpr char kAvatarRepeat = '\x19';  // ^Y
constexpr char kShiftOut = '\x0e';      // SO: G1 draws
constexpr char kShiftIn = '\x0f';       // SI: G0 draws
constexpr char kLineDrawingIntoG1[] = "\x1b)0";
constexpr int kMaxAvatarRepeat = 255;

constexpr unsigned char kPlainBlank = 0x07;  // grey on black, what SGR 0 and a plain erase give

// Rows every caller's terminal has: a line feed or a move down may only end in them while the
// terminal's height is not known (a terminal of 24 rows would scroll, or stop short).
constexpr int kRowsOfEveryTerminal = 23;

bool Drawable(unsigned char c) { return c >= 0x20 && c != 0x7F; }
unsigned char OnTheLine(unsigned char c) { return Drawable(c) ? c : ' '; }

// Whether row `row` of `a` is row `otherRow` of `b`.
bool RowsEqual(const Screen& a, const Screen& b, int row, int otherRow) {
  const Cell* x = &a.At(row, 1);
  const Cell* y = &b.At(otherRow, 1);
  return std::equal(x, x + kScreenColumns, y);
}

// The bytes a character drawn costs on a UTF-8 line beyond its one CP437 byte.
int Utf8Extra(unsigned char c) {
  const char32_t glyph = cp437::kGlyphs[OnTheLine(c)];
  return glyph < 0x80 ? 0 : glyph < 0x800 ? 1 : 2;
}

std::string Number(int n) { return std::to_string(n); }
int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// ESC [ n <final>, with n left out when it is 1.
std::string AnsiStep(int n, char final) {
  return std::string{kEsc, '['} + (n == 1 ? "" : Number(n)) + final;
}

std::string SgrCodes(const std::string& codes) { return std::string{kEsc, '['} + codes + 'm'; }

// The cheapest SGR change; with the start unknown only a reset is sure. A reset gives the
// colours explicitly: a terminal whose own default is dark on light then shows grey on black
// as the screen has it.
std::string AnsiAttribute(unsigned char from, unsigned char to, bool fromKnown) {
  const auto fg = [](unsigned char a) { return a & 0x07; };
  const auto bg = [](unsigned char a) { return (a >> 4) & 0x07; };
  const bool toBright = to & 0x08, toBlink = to & 0x80;
  std::string reset = "0";
  if (toBright) reset += ";1";
  if (toBlink) reset += ";5";
  reset += ";" + Number(30 + kAnsiColour[fg(to)]);
  reset += ";" + Number(40 + kAnsiColour[bg(to)]);
  if (!fromKnown) return SgrCodes(reset);
  if (from == to) return {};
  const bool fromBright = from & 0x08, fromBlink = from & 0x80;
  if ((fromBright && !toBright) || (fromBlink && !toBlink)) return SgrCodes(reset);
  std::string step;
  const auto add = [&step](int code) { step += (step.empty() ? "" : ";") + Number(code); };
  if (toBright && !fromBright) add(1);
  if (toBlink && !fromBlink) add(5);
  if (fg(to) != fg(from)) add(30 + kAnsiColour[fg(to)]);
  if (bg(to) != bg(from)) add(40 + kAnsiColour[bg(to)]);
  return SgrCodes(step.size() < reset.size() ? step : reset);
}

std::string AvatarAttribute(unsigned char from, unsigned char to, bool fromKnown) {
  if (fromKnown && from == to) return {};
  std::string out{kAvatarLead, '\x01', static_cast<char>(to & 0x7F)};
  if (to & 0x80) out += std::string{kAvatarLead, '\x02'};
  return out;
}

// Attribute changes worked out once each: the renderer weighs them for every cell it considers.
// A row for a starting attribute is made the first time that attribute is met, and each change
// in it the first time it is asked for, so that a session keeps only what its colours need.
class AttributeChanges {
 public:
  static AttributeChanges& Get() {
    static AttributeChanges changes;
    return changes;
  }
  std::string_view Change(Repertoire repertoire, unsigned char from, unsigned char to, bool known) {
    const int r = repertoire == Repertoire::kAnsi ? 0 : 1;
    auto& row = rows_[r][known ? from : kUnknownStart];
    if (!row) row = std::make_unique<Row>();
    Entry& entry = (*row)[to];
    if (entry.size == kNotMade) {
      const std::string codes = AttributeCodes(from, to, repertoire, known);
      entry.size = static_cast<unsigned char>(std::min(codes.size(), entry.bytes.size()));
      std::copy_n(codes.begin(), entry.size, entry.bytes.begin());
    }
    return {entry.bytes.data(), entry.size};
  }

 private:
  static constexpr unsigned char kNotMade = 0xFF;
  struct Entry {
    std::array<char, 15> bytes;  // the longest is ESC [ 0 ; 1 ; 5 ; 3 x ; 4 x m
    unsigned char size = kNotMade;
  };
  using Row = std::array<Entry, 256>;
  static constexpr int kUnknownStart = 256;
  std::array<std::array<std::unique_ptr<Row>, 257>, 2> rows_;
};

// The terminal as the bytes so far leave it, and the bytes.
class Painter {
 public:
  Painter(const Screen& shown, const Screen& wanted, Repertoire repertoire, RenderStart start)
      : shown_(&shown), wanted_(&wanted), repertoire_(repertoire), row_(shown.cursorRow),
        column_(shown.cursorColumn), cursorKnown_(start.cursorKnown), attribute_(shown.attribute),
        attributeKnown_(start.attributeKnown), lineWrap_(shown.lineWrap), widerTerminal_(start.widerTerminal),
        smallerTerminal_(start.smallerTerminal),
        lastRow_(start.terminalRows > 0 ? std::min(start.terminalRows, kScreenRows) : kScreenRows),
        lowestRelativeRow_(start.terminalRows > 0 ? lastRow_ : kRowsOfEveryTerminal),
        abilities_(repertoire == Repertoire::kAnsi ? start.abilities : TerminalAbilities{}),
        utf8_(start.utf8 && repertoire == Repertoire::kAnsi), lineDrawing_(utf8_ && abilities_.decLineDrawing),
        characterSetKnown_(start.characterSetKnown), lineDrawingInG1_(start.lineDrawingInG1) {}

  // The terminal's last row that is drawn.
  int LastRow() const { return lastRow_; }
  const TerminalAbilities& abilities() const { return abilities_; }
  // The cell whose writing would scroll the terminal.
  bool IsLastCell(int row, int column) const { return row == lastRow_ && column == kScreenColumns; }

  // Whether an erase in `attribute` leaves the terminal as the screen wants it: on a wider
  // terminal only a black background does, as the erase reaches beyond column 80; on a smaller
  // one only grey on black, the blanks where it has no room.
  bool ErasesCleanlyIn(unsigned char attribute) const {
    if (smallerTerminal_) return attribute == kPlainBlank;
    return !widerTerminal_ || (attribute & 0x70) == 0;
  }

  const std::string& bytes() const { return out_; }
  // The bytes on the line, with the characters that UTF-8 makes longer counted so.
  std::size_t size() const { return out_.size() + utf8Extra_; }
  // Of them, the bytes of colour changes.
  std::size_t colourBytes() const { return colourBytes_; }

  // A copy of the state with no bytes yet, to try one way of going on.
  Painter Fork() const {
    Painter fork(*this, 0);
    return fork;
  }
  // Goes on as `trial` went, after Fork.
  void Adopt(const Painter& trial) {
    std::string bytes = std::move(out_);
    bytes += trial.out_;
    const std::size_t extra = utf8Extra_ + trial.utf8Extra_, colour = colourBytes_ + trial.colourBytes_;
    *this = Painter(trial, 0);
    out_ = std::move(bytes);
    utf8Extra_ = extra;
    colourBytes_ = colour;
  }

  // The screen as the terminal shows it before any row is drawn: the shown one, or blanks after
  // a clear.
  Screen StartingScreen() const {
    Screen screen = *shown_;
    if (cleared_) screen.cells.fill(clearCell_);
    return screen;
  }
  // Goes on towards another wanted screen (a pass of a layered drawing), from `shown` when given.
  void Retarget(const Screen& wanted, const Screen* shown = nullptr) {
    wanted_ = &wanted;
    if (!shown) return;
    shown_ = shown;
    cleared_ = false;
  }
  // The current row's cells as the bytes so far leave them.
  void CopyRowInto(Screen& screen) const {
    for (int c = 1; c <= kScreenColumns; ++c) screen.At(rowNumber_, c) = line_[c];
  }

  void SetLineWrap(bool on) {
    if (repertoire_ != Repertoire::kAnsi || on == lineWrap_) return;
    out_ += std::string{kEsc, '[', '?', '7', on ? 'h' : 'l'};
    lineWrap_ = on;
  }

  // The whole screen becomes blanks in `attribute`.
  void ClearScreen(unsigned char attribute) {
    if (repertoire_ == Repertoire::kAnsi) {
      SetAttribute(attribute, Drawn::kBlanks);
      cursorKnown_ = false;  // not every terminal homes the cursor
    } else {
      row_ = column_ = 1;
      cursorKnown_ = true;
      attribute_ = attribute;
      attributeKnown_ = true;
    }
    out_ += ClearScreenCodes(repertoire_, attribute);
    cleared_ = true;
    clearCell_ = Cell{' ', attribute};
  }

  void StartRow(int row) {
    rowNumber_ = row;
    for (int c = 1; c <= kScreenColumns; ++c) line_[c] = cleared_ ? clearCell_ : shown_->At(row, c);
  }

  bool Differs(int column) const {
    return !IsLastCell(rowNumber_, column) && line_[column] != wanted_->At(rowNumber_, column);
  }
  int NextDifference(int from, int limit) const {
    while (from <= limit && !Differs(from)) ++from;
    return from;
  }
  // Whether the current row is the terminal's last and its last cell is not as wanted.
  bool LastCellWrong() const {
    return rowNumber_ == lastRow_ && line_[kScreenColumns] != wanted_->At(lastRow_, kScreenColumns);
  }
  // Whether the last cell of the screen, once right, would be made wrong.
  bool LastCellSpoiled() const {
    return rowNumber_ == lastRow_ && line_[kScreenColumns] != wanted_->At(lastRow_, kScreenColumns) &&
           shown_->At(lastRow_, kScreenColumns) == wanted_->At(lastRow_, kScreenColumns) && !cleared_;
  }

  // Draws the differing cells of columns `from` to `limit` of the current row.
  void DrawDifferences(int from, int limit) {
    for (int c = NextDifference(from, limit); c <= limit; c = NextDifference(c, limit)) {
      Reach(c);
      const Cell& cell = wanted_->At(rowNumber_, c);
      SetAttribute(cell.attribute, OnTheLine(cell.character) == ' ' ? Drawn::kBlanksFrom : Drawn::kCharacter, c, limit);
      if (const int erased = CharactersWorthErasing(c, limit); erased > 0) {
        out_ += AnsiStep(erased, 'X');
        for (int k = c; k < c + erased; ++k) line_[k] = Cell{' ', attribute_};
        c += erased;
        continue;
      }
      const int run = RunLength(c);
      Put(cell, run);
      c += run;
    }
  }

  // Moves rows `top` to `bottom` up by `lines` (down when negative) with a scrolling region:
  // the rows freed become blanks in `attribute`. The cursor is unknown afterwards, as terminals
  // home it when the region is set and again when it is reset.
  void ScrollBand(int top, int bottom, int lines, unsigned char attribute) {
    SetAttribute(attribute, Drawn::kBlanks);
    out_ += std::string{kEsc, '['} + Number(top) + ";" + Number(bottom) + "r";
    if (lines > 0) {
      out_ += CursorPositionCodes(repertoire_, bottom, 1) + std::string(static_cast<std::size_t>(lines), '\n');
    } else {
      out_ += CursorPositionCodes(repertoire_, top, 1);
      for (int i = 0; i < -lines; ++i) out_ += std::string{kEsc, 'M'};
    }
    out_ += std::string{kEsc, '[', 'r'};
    cursorKnown_ = false;
  }

  // Erases from `column` to the end of the row in `attribute`.
  void EraseToEnd(int column, unsigned char attribute) {
    MoveTo(rowNumber_, column);
    SetAttribute(attribute, Drawn::kBlanks);
    out_ += EraseToEndOfLineCodes(repertoire_);
    for (int c = column; c <= kScreenColumns; ++c) line_[c] = Cell{' ', attribute};
  }

  // Leaves the cursor and the attribute as wanted, and ASCII shifted in: what comes after the
  // frame (the BBS's own text after the door among it) is drawn as it is meant.
  void Finish() {
    MoveTo(std::min(wanted_->cursorRow, lastRow_), wanted_->cursorColumn);
    SetAttribute(wanted_->attribute);
    if (!lineDrawing_) return;
    if (!characterSetKnown_) out_ += PlainCharacterSetCodes();
    else if (shiftedOut_) out_ += kShiftIn;
    characterSetKnown_ = true;
    shiftedOut_ = false;
  }

 private:
  Painter(const Painter& other, int /*withoutBytes*/)
      : shown_(other.shown_), wanted_(other.wanted_), repertoire_(other.repertoire_), row_(other.row_),
        column_(other.column_), cursorKnown_(other.cursorKnown_),
        attribute_(other.attribute_), attributeKnown_(other.attributeKnown_), lineWrap_(other.lineWrap_),
        widerTerminal_(other.widerTerminal_), smallerTerminal_(other.smallerTerminal_), lastRow_(other.lastRow_),
        lowestRelativeRow_(other.lowestRelativeRow_), abilities_(other.abilities_), utf8_(other.utf8_),
        lineDrawing_(other.lineDrawing_), characterSetKnown_(other.characterSetKnown_),
        lineDrawingInG1_(other.lineDrawingInG1_), shiftedOut_(other.shiftedOut_),
        foregroundNamed_(other.foregroundNamed_), cleared_(other.cleared_), clearCell_(other.clearCell_), rowNumber_(other.rowNumber_), line_(other.line_) {}

  // Whether the cells to draw in the colour of `column` from there on in the row, up to one in
  // another colour, are blanks.
  bool OnlyBlanksFrom(int column, int limit) const {
    const unsigned char attribute = wanted_->At(rowNumber_, column).attribute;
    for (int k = column; k <= limit; ++k) {
      const Cell& cell = wanted_->At(rowNumber_, k);
      if (!Differs(k)) continue;
      if (cell.attribute != attribute) return true;
      if (OnTheLine(cell.character) != ' ') return false;
    }
    return true;
  }

  // Brings the cursor to `column` of the current row to draw there: by a move, or by writing the
  // cells on the way again as they are wanted, where that is cheaper.
  void Reach(int column) {
    if (cursorKnown_ && row_ == rowNumber_ && column_ < column) {
      const int moveCost = MoveCost(rowNumber_, column) + AttributeCost(wanted_->At(rowNumber_, column).attribute);
      if (WriteThroughCost(column_, column, moveCost) < moveCost) {
        for (int k = column_; k < column; ++k) {
          const Cell& cell = wanted_->At(rowNumber_, k);
          SetAttribute(cell.attribute, OnTheLine(cell.character) == ' ' ? Drawn::kBlanksFrom : Drawn::kCharacter, k,
                       kScreenColumns);
          Put(cell, 1);
        }
        return;
      }
    }
    MoveTo(rowNumber_, column);
  }

  // Cells from `column` on that equal it, as far as one AVATAR repeat may draw them.
  // On ANSI terminals with REP: a character and CSI n b, where that is cheaper.
  int RunLength(int column) const {
    const bool avatar = repertoire_ == Repertoire::kAvatar;
    if (!avatar && !abilities_.repeatCharacter) return 1;
    const Cell& cell = wanted_->At(rowNumber_, column);
    int length = 1;
    while (column + length <= kScreenColumns && (!avatar || length < kMaxAvatarRepeat) &&
           !IsLastCell(rowNumber_, column + length) && wanted_->At(rowNumber_, column + length) == cell)
      ++length;
    if (avatar) return length >= 4 ? length : 1;  // ^Y c n is three bytes
    while (length > 1 && !Differs(column + length - 1)) --length;  // no repeat past the last cell to change
    const int repeats = length - 1;
    // Once the first is drawn, each further one costs what it costs in the set that drew it.
    const int each = lineDrawing_ && DecLineDrawingCode(OnTheLine(cell.character)) ? 1 : CharacterCost(cell.character);
    return repeats * each > StepCost(Step::kRepeat, repeats) ? length : 1;
  }

  // With ECH: how many blanks from `column` on (the cursor's) an erase of characters makes
  // right more cheaply than writing them; 0 where writing is cheaper.
  int CharactersWorthErasing(int column, int limit) const {
    const Cell& cell = wanted_->At(rowNumber_, column);
    if (!abilities_.eraseCharacters || cell.character != ' ') return 0;
    // The run of such blanks, up to its last cell that differs.
    int length = 1;
    for (int k = column + 1; k <= limit && wanted_->At(rowNumber_, k) == cell; ++k)
      if (Differs(k)) length = k - column + 1;
    if (length < 4) return 0;  // CSI n X is at least three bytes
    const int next = NextDifference(column + length, limit);
    const auto onwards = [&](int from) {
      return next > limit || next == from ? 0 : BestMoveFrom(rowNumber_, from, true, rowNumber_, next).cost;
    };
    const int erase = StepCost(Step::kErase, length) + onwards(column);
    const int write = length * CharacterCost(' ') + onwards(column + length);
    return erase < write ? length : 0;
  }

  // The bytes of drawing `c` next: with the line-drawing set, a line piece costs one byte in
  // it and one more to shift to it, and a character the set changes one more to shift back.
  int CharacterCost(unsigned char c) const {
    if (lineDrawing_) {
      if (DecLineDrawingCode(c)) return shiftedOut_ ? 1 : 2;
      if (shiftedOut_ && !SameInDecLineDrawing(OnTheLine(c))) return 2 + Utf8Extra(c);
    }
    return 1 + (utf8_ ? Utf8Extra(c) : 0);
  }

  // Shifts to the line-drawing set before a line piece and back to ASCII before a character
  // the set changes; none of it for those it leaves as they are, such as spaces and digits.
  // Returns the byte that draws `c` then.
  char ShiftFor(unsigned char c) {
    const char code = DecLineDrawingCode(c);
    if (!lineDrawing_ || (!code && SameInDecLineDrawing(c))) return static_cast<char>(c);
    if (!characterSetKnown_) {
      out_ += PlainCharacterSetCodes();
      characterSetKnown_ = true;
      shiftedOut_ = false;
    }
    if (code && !lineDrawingInG1_) out_ += kLineDrawingIntoG1;
    if (code && !shiftedOut_) out_ += kShiftOut;
    if (!code && shiftedOut_) out_ += kShiftIn;
    lineDrawingInG1_ = lineDrawingInG1_ || code;
    shiftedOut_ = code != 0;
    return code ? code : static_cast<char>(c);
  }

  // Writes `count` copies of a cell at the cursor.
  void Put(const Cell& cell, int count) {
    if (count > 1 && repertoire_ == Repertoire::kAvatar) {
      out_ += std::string{kAvatarRepeat, static_cast<char>(OnTheLine(cell.character)), static_cast<char>(count)};
    } else {
      const unsigned char character = OnTheLine(cell.character);
      const char drawn = ShiftFor(character);
      out_ += drawn;
      if (count > 1) out_ += AnsiStep(count - 1, 'b');  // while the set that drew it is still in use
      if (utf8_) utf8Extra_ += static_cast<std::size_t>(Utf8Extra(static_cast<unsigned char>(drawn)));
    }
    for (int i = 0; i < count; ++i) {
      line_[column_] = Cell{OnTheLine(cell.character), attribute_};
      // After column 80 terminals differ: some are on the next row at once, some wait there
      // for the next character, wider ones go on in column 81. Only an absolute move follows.
      if (column_ < kScreenColumns) ++column_;
      else cursorKnown_ = false;
    }
  }

  // The bytes of writing the cells from `from` up to `to` as they are, and the colour of `to`;
  // counting stops once `limit` is reached.
  int WriteThroughCost(int from, int to, int limit) const {
    if (to - from >= limit) return limit;
    int cost = 0;
    unsigned char attribute = attribute_;
    for (int k = from; k < to && cost < limit; ++k) {
      const Cell& cell = wanted_->At(rowNumber_, k);
      if (!Drawable(cell.character)) return limit;
      cost += static_cast<int>(AttributeChange(attribute, cell.attribute, true).size()) + CharacterCost(cell.character);
      attribute = cell.attribute;
    }
    return cost + static_cast<int>(AttributeChange(attribute, wanted_->At(rowNumber_, to).attribute, true).size());
  }

  int AttributeCost(unsigned char to) const {
    return static_cast<int>(AttributeChange(attribute_, to, attributeKnown_).size());
  }
  std::string_view AttributeChange(unsigned char from, unsigned char to, bool known) const {
    return AttributeChanges::Get().Change(repertoire_, from, to, known);
  }
  // What is drawn in a colour made current: characters, blanks (erased ones, or those from a
  // blank cell on to the next cell in another colour in its row).
  enum class Drawn { kCharacter, kBlanks, kBlanksFrom };

  // Makes `to` current. A reset names both colours, for terminals whose own are dark on light,
  // but where only blanks follow it leaves a grey foreground out, as a blank shows none: the
  // first other character drawn in it names it then.
  void SetAttribute(unsigned char to, Drawn drawn = Drawn::kCharacter, int column = 0, int limit = 0) {
    const std::string_view change = AttributeChange(attribute_, to, attributeKnown_);
    const bool ansi = repertoire_ == Repertoire::kAnsi;
    const bool reset = change.size() > 3 && change[2] == '0';
    if (reset || (!change.empty() && ((to ^ attribute_) & 0x07) != 0)) foregroundNamed_ = true;
    std::string_view codes = change;
    std::string changed;
    const bool blanksOnly =
        drawn == Drawn::kBlanks || (drawn == Drawn::kBlanksFrom && reset && (to & 0x07) == 7 && OnlyBlanksFrom(column, limit));
    if (ansi && reset && blanksOnly && (to & 0x07) == 7) {
      changed = change;
      changed.erase(changed.find(";37"), 3);
      foregroundNamed_ = false;
      codes = changed;
    } else if (ansi && drawn == Drawn::kCharacter && !foregroundNamed_) {
      changed = change.empty() ? SgrCodes("37") : std::string{kEsc, '[', '3', '7', ';'} + std::string(change.substr(2));
      foregroundNamed_ = true;
      codes = changed;
    }
    out_ += codes;
    colourBytes_ += codes.size();
    attribute_ = to;
    attributeKnown_ = true;
  }

  int MoveCost(int row, int column) const { return BestMove(row, column).cost; }

  void MoveTo(int row, int column) {
    out_ += MoveBytes(row, column);
    row_ = row;
    column_ = column;
    cursorKnown_ = true;
  }

  // A relative move: up to one vertical step, then up to one horizontal step.
  // kRepeat and kErase are no moves: REP and ECH, priced alike.
  enum class Step { kNone, kLineFeeds, kDown, kUp, kReturn, kForward, kBackspaces, kBack, kRepeat, kErase };
  struct Move {
    Step vertical = Step::kNone;
    int rows = 0;
    Step horizontal = Step::kNone;
    int columns = 0;
    bool absolute = false;
    int cost = 0;
  };

  int StepCost(Step step, int n) const {
    switch (step) {
      case Step::kNone: return 0;
      case Step::kLineFeeds: return 2 * n;
      case Step::kBackspaces: return n;
      case Step::kReturn: return 1 + (n > 0 ? StepCost(Step::kForward, n) : 0);
      case Step::kRepeat:
      case Step::kErase: return n == 1 ? 3 : 3 + Digits(n);
      default:
        if (repertoire_ == Repertoire::kAvatar) return 2 * n;
        return n == 1 ? 3 : 3 + Digits(n);
    }
  }

  std::string StepBytes(Step step, int n) const {
    const bool ansi = repertoire_ == Repertoire::kAnsi;
    switch (step) {
      case Step::kNone: return {};
      case Step::kLineFeeds: return Repeat("\r\n", n);
      case Step::kBackspaces: return std::string(static_cast<std::size_t>(n), '\b');
      case Step::kReturn: return "\r" + (n > 0 ? StepBytes(Step::kForward, n) : std::string());
      case Step::kDown: return ansi ? AnsiStep(n, 'B') : Repeat(std::string{kAvatarLead, '\x04'}, n);
      case Step::kUp: return ansi ? AnsiStep(n, 'A') : Repeat(std::string{kAvatarLead, '\x03'}, n);
      case Step::kForward: return ansi ? AnsiStep(n, 'C') : Repeat(std::string{kAvatarLead, '\x06'}, n);
      case Step::kBack: return ansi ? AnsiStep(n, 'D') : Repeat(std::string{kAvatarLead, '\x05'}, n);
      case Step::kRepeat: return AnsiStep(n, 'b');
      case Step::kErase: return AnsiStep(n, 'X');
    }
    return {};
  }

  std::string AbsoluteMove(int row, int column) const { return CursorPositionCodes(repertoire_, row, column); }

  // The cheapest way from the cursor to (row, column): absolute, or a vertical step followed
  // by a horizontal one. Line feeds go only after a carriage return (CR LF, the row end every
  // terminal and BBS layer takes alike), as terminals differ on the column a bare one leaves.
  // Rows below those every terminal has are reached by absolute moves while the terminal's
  // height is not known.
  Move BestMove(int row, int column) const { return BestMoveFrom(row_, column_, cursorKnown_, row, column); }
  Move BestMoveFrom(int fromRow, int fromColumn, bool known, int row, int column) const {
    if (known && row == fromRow && column == fromColumn) return Move{};
    const int absoluteCost = repertoire_ == Repertoire::kAvatar
                                 ? 4
                                 : 3 + (row != 1 || column != 1 ? Digits(row) : 0) + (column != 1 ? 1 + Digits(column) : 0);
    Move best{Step::kNone, 0, Step::kNone, 0, true, absoluteCost};
    if (!known) return best;
    const int dr = row - fromRow, dc = column - fromColumn;
    std::array<std::pair<Step, bool>, 2> verticals{};  // the step, and whether it ends in column 1
    int verticalCount = 0;
    if (dr == 0) verticals[verticalCount++] = {Step::kNone, false};
    if (dr > 0 && row <= lowestRelativeRow_)
      verticals[verticalCount++] = {Step::kLineFeeds, true}, verticals[verticalCount++] = {Step::kDown, false};
    if (dr < 0) verticals[verticalCount++] = {Step::kUp, false};
    for (int v = 0; v < verticalCount; ++v) {
      const Step vertical = verticals[v].first;
      const bool endsInColumnOne = verticals[v].second;
      const int verticalCost = StepCost(vertical, std::abs(dr));
      const auto consider = [&](Step horizontal, int n) {
        const int cost = verticalCost + StepCost(horizontal, n);
        if (cost < best.cost) best = Move{vertical, std::abs(dr), horizontal, n, false, cost};
      };
      if (endsInColumnOne) {
        consider(column > 1 ? Step::kForward : Step::kNone, column - 1);
        continue;
      }
      consider(Step::kReturn, column - 1);
      if (dc == 0) consider(Step::kNone, 0);
      if (dc > 0) consider(Step::kForward, dc);
      if (dc < 0) consider(Step::kBackspaces, -dc), consider(Step::kBack, -dc);
    }
    return best;
  }

  std::string MoveBytes(int row, int column) const {
    const Move move = BestMove(row, column);
    if (move.absolute) return CursorPositionCodes(repertoire_, row, column);
    return StepBytes(move.vertical, move.rows) + StepBytes(move.horizontal, move.columns);
  }

  const Screen* shown_;
  const Screen* wanted_;
  Repertoire repertoire_;
  std::string out_;
  int row_, column_;
  bool cursorKnown_;
  unsigned char attribute_;
  bool attributeKnown_;
  bool lineWrap_;
  bool widerTerminal_;
  bool smallerTerminal_;
  int lastRow_;
  int lowestRelativeRow_;  // the lowest row a relative move may go down to
  TerminalAbilities abilities_;
  bool utf8_;
  bool lineDrawing_;        // line pieces drawn from the DEC set in G1
  bool characterSetKnown_;  // whether the terminal is known to draw ASCII, or the set after SO
  bool lineDrawingInG1_;    // G1 holds the line-drawing set
  bool shiftedOut_ = false; // the set is shifted in (SO)
  std::size_t utf8Extra_ = 0;
  std::size_t colourBytes_ = 0;
  bool foregroundNamed_ = true;  // since the last reset (see SetAttribute)
  bool cleared_ = false;
  Cell clearCell_;
  int rowNumber_ = 1;
  std::array<Cell, kScreenColumns + 1> line_{};  // the current row, from index 1
};

// Draws one row, choosing between drawing its differences and erasing its tail first.
void DrawRow(Painter& painter, const Screen& wanted, int row) {
  painter.StartRow(row);
  const int lastDifference = [&] {
    int last = 0;
    for (int k = 1; k <= kScreenColumns; ++k)
      if (painter.Differs(k)) last = k;
    return last;
  }();
  // The last cell is never written: where it is wrong and a blank, an erase to the end of the
  // row from the start of its run of blanks makes it right (as after a clear in another colour).
  const Cell& last = wanted.At(row, kScreenColumns);
  const bool mendLastCell = painter.LastCellWrong() && last.character == ' ' && painter.ErasesCleanlyIn(last.attribute);
  if (lastDifference == 0 && !mendLastCell) return;
  Painter best = painter.Fork();
  best.DrawDifferences(1, kScreenColumns);
  if (mendLastCell) {
    int from = kScreenColumns;
    while (from > 1 && wanted.At(row, from - 1) == last) --from;
    best = painter.Fork();
    best.DrawDifferences(1, from - 1);
    best.EraseToEnd(from, last.attribute);
    best.DrawDifferences(from, kScreenColumns);
  }
  // An erase is tried where a run of at least three blanks starts that it leaves right, and
  // makes at least two differing cells right.
  const auto worthErasing = [&](int k) {
    const Cell& cell = wanted.At(row, k);
    if (cell.character != ' ' || (k > 1 && wanted.At(row, k - 1) == cell)) return false;
    int run = 1;
    while (k + run <= kScreenColumns && run < 3 && wanted.At(row, k + run) == cell) ++run;
    if (run < 3 && k + run <= kScreenColumns) return false;
    int madeRight = 0;
    for (int j = k; j <= kScreenColumns && madeRight < 2; ++j) madeRight += painter.Differs(j) && wanted.At(row, j) == cell;
    return madeRight >= 2;
  };
  for (int k = 1; k <= lastDifference; ++k) {
    if (!worthErasing(k) || !painter.ErasesCleanlyIn(wanted.At(row, k).attribute)) continue;
    const Cell& cell = wanted.At(row, k);
    Painter trial = painter.Fork();
    trial.DrawDifferences(1, k - 1);
    trial.EraseToEnd(k, cell.attribute);
    if (trial.LastCellSpoiled() || (mendLastCell && trial.LastCellWrong())) continue;
    trial.DrawDifferences(k, kScreenColumns);
    if (trial.size() < best.size()) best = trial;
  }
  painter.Adopt(best);
}

// A drawing that has reached `bound` bytes cannot be the cheapest: it stops there, unfinished.
constexpr std::size_t kNoBound = static_cast<std::size_t>(-1);

Painter Draw(Painter painter, const Screen& wanted, int firstRow, int lastRow, std::size_t bound = kNoBound) {
  const Screen start = painter.StartingScreen();
  for (int row = firstRow; row <= lastRow; ++row) {
    if (!RowsEqual(start, wanted, row, row)) DrawRow(painter, wanted, row);
    if (painter.size() >= bound) return painter;
  }
  painter.Finish();
  return painter;
}

// Runs of other colours this short among the cells of a layer are written in the layer's colour
// as stand-ins (a byte each) rather than stepped over with a move.
constexpr int kLongestStandIn = 4;

// The first pass of a layered drawing: `wanted` in the cells that differ from `before` and have
// the colour `layer`; short runs of other differing cells between them as stand-ins in `layer`;
// everything else as it is. Row `lastCellRow`'s last cell is left as it is.
Screen LayerOf(const Screen& before, const Screen& wanted, unsigned char layer, int firstRow, int lastRow,
               int lastCellRow) {
  Screen pass = before;
  for (int row = firstRow; row <= lastRow; ++row) {
    const auto differs = [&](int c) {
      return !(row == lastCellRow && c == kScreenColumns) && before.At(row, c) != wanted.At(row, c);
    };
    const auto inLayer = [&](int c) { return differs(c) && wanted.At(row, c).attribute == layer; };
    int lastInLayer = 0;
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (!inLayer(c)) continue;
      pass.At(row, c) = wanted.At(row, c);
      // The cells since the layer's previous one: stand-ins when they are few and all differ.
      const int gap = c - lastInLayer - 1;
      if (lastInLayer > 0 && gap > 0 && gap <= kLongestStandIn) {
        bool allDiffer = true;
        for (int k = lastInLayer + 1; k < c; ++k) allDiffer = allDiffer && differs(k);
        if (allDiffer)
          for (int k = lastInLayer + 1; k < c; ++k) pass.At(row, k) = Cell{OnTheLine(wanted.At(row, k).character), layer};
      }
      lastInLayer = c;
    }
  }
  return pass;
}

// The colours of the cells that differ, the commonest first, up to `most`.
std::vector<unsigned char> CommonestChanges(const Screen& before, const Screen& wanted, int firstRow, int lastRow,
                                            std::size_t most) {
  std::array<int, 256> counts{};
  for (int row = firstRow; row <= lastRow; ++row)
    for (int c = 1; c <= kScreenColumns; ++c)
      if (before.At(row, c) != wanted.At(row, c)) ++counts[wanted.At(row, c).attribute];
  std::vector<unsigned char> colours;
  for (int a = 0; a < 256; ++a)
    if (counts[a] > 0) colours.push_back(static_cast<unsigned char>(a));
  std::sort(colours.begin(), colours.end(), [&](unsigned char x, unsigned char y) { return counts[x] > counts[y]; });
  if (colours.size() > most) colours.resize(most);
  return colours;
}

// Draws in passes: the cells of each of `layers` in turn (with stand-ins), then the rest. Edges
// of light and shadow, which alternate colours along every row, cost far fewer colour changes so.
Painter DrawLayered(Painter painter, const Screen& wanted, int firstRow, int lastRow,
                    const std::vector<unsigned char>& layers, std::size_t bound) {
  Screen before = painter.StartingScreen();
  for (const unsigned char layer : layers) {
    const Screen pass = LayerOf(before, wanted, layer, firstRow, lastRow, painter.LastRow());
    painter.Retarget(pass);
    Screen after = before;
    for (int row = firstRow; row <= lastRow; ++row) {
      if (RowsEqual(before, pass, row, row)) continue;
      DrawRow(painter, pass, row);
      if (painter.size() >= bound) return painter;
      painter.CopyRowInto(after);
    }
    before = after;
    painter.Retarget(wanted, &before);
  }
  return Draw(painter, wanted, firstRow, lastRow, bound);
}

// Colour changes below this many bytes in a row-by-row drawing leave layers nothing to save:
// each layer costs colour changes of its own.
constexpr std::size_t kColourBytesWorthLayering = 24;

// The cheapest of drawing row by row and drawing in layers of the commonest colours. Layers
// are only tried where the colour changes of the drawing row by row are worth saving.
Painter DrawCheapest(const Painter& painter, const Screen& wanted, int firstRow, int lastRow) {
  Painter best = Draw(painter, wanted, firstRow, lastRow);
  if (best.colourBytes() < kColourBytesWorthLayering) return best;
  const auto colours = CommonestChanges(painter.StartingScreen(), wanted, firstRow, lastRow, 3);
  // Of three colours or more, layers of two of the three commonest: the commonest with each of
  // the others, either way round. On the game's screens (the stream benchmark) a layer of one
  // colour alone never beats these, and the pair without the commonest costs time for a few
  // bytes. Of fewer colours, each alone and both. A drawing stops as soon as it costs what the
  // cheapest so far does.
  std::vector<std::vector<unsigned char>> orders;
  if (colours.size() < 3) {
    for (const unsigned char colour : colours) orders.push_back({colour});
    if (colours.size() == 2) orders.push_back({colours[0], colours[1]});
  } else {
    orders = {{colours[0], colours[1]}, {colours[1], colours[0]}, {colours[0], colours[2]}, {colours[2], colours[0]}};
  }
  for (const auto& layers : orders)
    if (Painter layered = DrawLayered(painter, wanted, firstRow, lastRow, layers, best.size());
        layered.size() < best.size())
      best = layered;
  return best;
}

// The attribute of most of the wanted screen's blanks: the colour to clear it in.
unsigned char CommonBlank(const Screen& wanted) {
  std::array<int, 256> counts{};
  for (const Cell& cell : wanted.cells)
    if (cell.character == ' ') ++counts[cell.attribute];
  return static_cast<unsigned char>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The fewest bytes a drawing after clearing the screen in `blank` could take: the clear, and a
// byte for each run of equal cells that the clear leaves wrong.
std::size_t ClearedLeast(const Screen& wanted, const Cell& blank, int lastRow) {
  std::size_t least = ClearScreenCodes(Repertoire::kAnsi, 0).size();
  for (int row = 1; row <= lastRow; ++row)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = wanted.At(row, c);
      if (cell != blank && (c == 1 || wanted.At(row, c - 1) != cell)) ++least;
    }
  return least;
}

// Draws after moving the band with a scrolling region, the freed rows blank in the colour of
// the first of them where that erases cleanly.
Painter DrawAfterShift(Painter painter, const Screen& wanted, int firstRow, int lastRow, const BandShift& band,
                       Screen& moved) {
  const int firstFreed = band.lines > 0 ? band.bottom - band.lines + 1 : band.top;
  const Cell& freed = wanted.At(firstFreed, 1);
  const unsigned char attribute =
      freed.character == ' ' && painter.ErasesCleanlyIn(freed.attribute) ? freed.attribute : kPlainBlank;
  moved = ShiftedBand(painter.StartingScreen(), band, attribute);
  painter.ScrollBand(band.top, band.bottom, band.lines, attribute);
  painter.Retarget(wanted, &moved);
  return DrawCheapest(painter, wanted, firstRow, lastRow);
}

}  // namespace

std::string AttributeCodes(unsigned char from, unsigned char to, Repertoire repertoire, bool fromKnown) {
  return repertoire == Repertoire::kAnsi ? AnsiAttribute(from, to, fromKnown) : AvatarAttribute(from, to, fromKnown);
}

std::string OwnColoursCodes(Repertoire repertoire) {
  return repertoire == Repertoire::kAnsi ? SgrCodes("0") : AvatarAttribute(0, kPlainBlank, false);
}

std::string ClearScreenCodes(Repertoire repertoire, unsigned char attribute) {
  if (repertoire == Repertoire::kAnsi) return std::string{kEsc, '[', '2', 'J'};
  // ^L homes the cursor but leaves attribute 3 on some terminals: the area clear that follows
  // sets both the cells and the attribute.
  return std::string{'\x0c', kAvatarLead, '\x0c', static_cast<char>(attribute), static_cast<char>(kScreenRows),
                     static_cast<char>(kScreenColumns)};
}

std::string PlainCharacterSetCodes() { return std::string{kEsc, '(', 'B', kShiftIn}; }

std::string CursorPositionCodes(Repertoire repertoire, int row, int column) {
  if (repertoire == Repertoire::kAvatar)
    return std::string{kAvatarLead, '\x08', static_cast<char>(row), static_cast<char>(column)};
  std::string bytes{kEsc, '['};
  if (row != 1 || column != 1) bytes += Number(row);
  if (column != 1) bytes += ";" + Number(column);
  return bytes + 'H';
}

std::string EraseToEndOfLineCodes(Repertoire repertoire) {
  return repertoire == Repertoire::kAnsi ? std::string{kEsc, '[', 'K'} : std::string{kAvatarLead, '\x07'};
}

std::string RenderDiff(const Screen& shown, const Screen& wanted, Repertoire repertoire, int firstRow, int lastRow,
                       RenderStart start) {
  Painter painter(shown, wanted, repertoire, start);
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, painter.LastRow());
  painter.SetLineWrap(wanted.lineWrap);
  const auto clearedFirst = [&] {
    Painter cleared = painter;
    cleared.ClearScreen(start.widerTerminal || start.smallerTerminal ? kPlainBlank : CommonBlank(wanted));
    return DrawCheapest(cleared, wanted, 1, painter.LastRow());
  };
  if (!start.screenKnown) return clearedFirst().bytes();
  Painter best = DrawCheapest(painter, wanted, firstRow, lastRow);
  if (painter.abilities().scrollRegion && best.size() > 0) {
    if (const auto band = FindBandShift(shown, wanted, firstRow, lastRow)) {
      Screen moved;
      if (Painter shifted = DrawAfterShift(painter, wanted, firstRow, lastRow, *band, moved); shifted.size() < best.size())
        best = shifted;
    }
  }
  if (firstRow == 1 && lastRow == painter.LastRow()) {
    // A whole redraw is only worked out where it could be the cheaper.
    const unsigned char blank = start.widerTerminal || start.smallerTerminal ? kPlainBlank : CommonBlank(wanted);
    if (ClearedLeast(wanted, Cell{' ', blank}, lastRow) < best.size()) {
      Painter cleared = clearedFirst();
      if (cleared.size() < best.size()) best = cleared;
    }
  }
  return best.bytes();
}

}  // namespace doorkit
