/*
 * Builds the bytes that turn one screen into another, while tracking the cursor, attribute,
 * character set and current row that they leave on the terminal. The drawing strategies fork a
 * Painter, draw on the forks and adopt the cheapest. DrawDifferences goes through a row's wrong
 * cells: Reach brings the cursor there, SetAttribute the colour, and the cells go out as an erase,
 * a repeat or a character. The cost methods weigh these choices without writing, so they have to
 * agree with the methods that write. Where the cursor's place becomes uncertain, cursorKnown_
 * turns false and the next move is absolute.
 */
#include "doorkit/render/painter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#include "doorkit/cp437.h"
#include "doorkit/emu/dec_line_drawing.h"

namespace doorkit::render_detail {
namespace {

constexpr char kAvatarRepeat = '\x19';  // ^Y
constexpr char kShiftOut = '\x0e';      // SO: G1 draws
constexpr char kLineDrawingIntoG1[] = "\x1b)0";
constexpr int kMaxAvatarRepeat = 255;

// Rows every caller's terminal has: a line feed or a move down may only end in them while the
// terminal's height is not known (a terminal of 24 rows would scroll, or stop short).
constexpr int kRowsOfEveryTerminal = 23;

// The bytes a character drawn costs on a UTF-8 line beyond its one CP437 byte.
int Utf8Extra(unsigned char c) {
  const char32_t glyph = cp437::kGlyphs[OnTheLine(c)];
  // U+00E9 takes two bytes in UTF-8, so one extra; a block such as U+2588 takes three, so two
  // extra.
  return glyph < 0x80 ? 0 : glyph < 0x800 ? 1 : 2;
}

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
    // An unknown start shares row 256 whatever `from` is, so `from` must not matter to
    // AttributeCodes when `known` is false.
    auto& row = rows_[r][known ? from : kUnknownStart];
    if (!row) row = std::make_unique<Row>();
    Entry& entry = (*row)[to];
    if (entry.size == kNotMade) {
      const std::string codes = AttributeCodes(from, to, repertoire, known);
      entry.size = static_cast<unsigned char>(std::min(codes.size(), entry.bytes.size()));
      std::copy_n(codes.begin(), entry.size, entry.bytes.begin());
    }
    // The view stays valid while the process runs: the static holds each row by pointer, and an
    // entry once made is not changed.
    return {entry.bytes.data(), entry.size};
  }

 private:
  // Out of reach of a real size, which is at most 15. An empty change has size 0 and counts as
  // made.
  static constexpr unsigned char kNotMade = 0xFF;
  struct Entry {
    std::array<char, 15> bytes;  // the longest is ESC [ 0 ; 1 ; 5 ; 3 x ; 4 x m
    unsigned char size = kNotMade;
  };
  using Row = std::array<Entry, 256>;
  static constexpr int kUnknownStart = 256;
  std::array<std::array<std::unique_ptr<Row>, 257>, 2> rows_;
};

}  // namespace

// Without a known height, drawing may use kScreenRows rows but relative moves down stop at row 23;
// a known height of 24 sets both limits to 24. The initializer of lowestRelativeRow_ reads
// lastRow_, so lastRow_ has to be declared before it.
Painter::Painter(const Screen& shown, const Screen& wanted, Repertoire repertoire, RenderStart start)
    : shown_(&shown), wanted_(&wanted), repertoire_(repertoire), row_(shown.cursorRow),
      column_(shown.cursorColumn), cursorKnown_(start.cursorKnown), attribute_(shown.attribute),
      attributeKnown_(start.attributeKnown), lineWrap_(shown.lineWrap), widerTerminal_(start.widerTerminal),
      smallerTerminal_(start.smallerTerminal),
      lastRow_(start.terminalRows > 0 ? std::min(start.terminalRows, kScreenRows) : kScreenRows),
      lowestRelativeRow_(start.terminalRows > 0 ? lastRow_ : kRowsOfEveryTerminal),
      abilities_(repertoire == Repertoire::kAnsi ? start.abilities : TerminalAbilities{}),
      utf8_(start.utf8 && repertoire == Repertoire::kAnsi), lineDrawing_(MayShiftToLineDrawing(repertoire, start)),
      characterSetKnown_(start.characterSetKnown), lineDrawingInG1_(start.lineDrawingInG1) {}

// Copies the terminal's state but leaves out out_, utf8Extra_ and colourBytes_. A member added to
// that state has to be copied here too, or Fork and Adopt lose it.
Painter::Painter(const Painter& other, int /*withoutBytes*/)
    : shown_(other.shown_), wanted_(other.wanted_), repertoire_(other.repertoire_), row_(other.row_),
      column_(other.column_), cursorKnown_(other.cursorKnown_),
      attribute_(other.attribute_), attributeKnown_(other.attributeKnown_), lineWrap_(other.lineWrap_),
      widerTerminal_(other.widerTerminal_), smallerTerminal_(other.smallerTerminal_), lastRow_(other.lastRow_),
      lowestRelativeRow_(other.lowestRelativeRow_), abilities_(other.abilities_), utf8_(other.utf8_),
      lineDrawing_(other.lineDrawing_), characterSetKnown_(other.characterSetKnown_),
      lineDrawingInG1_(other.lineDrawingInG1_), shiftedOut_(other.shiftedOut_),
      foregroundNamed_(other.foregroundNamed_), cleared_(other.cleared_), clearCell_(other.clearCell_), rowNumber_(other.rowNumber_), line_(other.line_) {}

Painter Painter::Fork() const {
  Painter fork(*this, 0);
  return fork;
}

// Appends the trial's bytes and takes over the state they leave. They are right only directly
// after this Painter's own bytes, so the trial has to be a fork of it with nothing drawn here
// since. The bytes and counts are set aside first because the assignment replaces them.
void Painter::Adopt(const Painter& trial) {
  std::string bytes = std::move(out_);
  bytes += trial.out_;
  const std::size_t extra = utf8Extra_ + trial.utf8Extra_, colour = colourBytes_ + trial.colourBytes_;
  *this = Painter(trial, 0);
  out_ = std::move(bytes);
  utf8Extra_ = extra;
  colourBytes_ = colour;
}

Screen Painter::StartingScreen() const {
  Screen screen = *shown_;
  if (cleared_) screen.cells.fill(clearCell_);
  return screen;
}

void Painter::SetLineWrap(bool on) {
  if (repertoire_ != Repertoire::kAnsi || on == lineWrap_) return;
  out_ += std::string{kEsc, '[', '?', '7', on ? 'h' : 'l'};
  lineWrap_ = on;
}

void Painter::ClearScreen(unsigned char attribute) {
  if (repertoire_ == Repertoire::kAnsi) {
    // An ANSI clear fills the screen with the background in force, so the colour has to come
    // first.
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

void Painter::DrawDifferences(int from, int limit) {
  for (int c = NextDifference(from, limit); c <= limit; c = NextDifference(c, limit)) {
    Reach(c);
    const Cell& cell = wanted_->At(rowNumber_, c);
    SetAttribute(cell.attribute, OnTheLine(cell.character) == ' ' ? Drawn::kBlanksFrom : Drawn::kCharacter, c, limit);
    // The erase leaves the cursor on its first cell, so column_ stays while c goes on, and the
    // next Reach starts from there.
    if (const int erased = CharactersWorthErasing(c, limit); erased > 0) {
      out_ += AnsiStep(erased, 'X');
      for (int k = c; k < c + erased; ++k) line_[k] = Cell{' ', attribute_};
      c += erased;
      continue;
    }
    // A run may go on past `limit`: the cells it covers hold the same wanted cell, so they come
    // out right.
    const int run = RunLength(c);
    Put(cell, run);
    c += run;
  }
}

// For rows 3 to 10 and `lines` 2, the region is set to 3;10 and two line feeds on row 10 move rows
// 5 to 10 up to 3 to 8, freeing 9 and 10 in the colour set first. A negative count uses reverse
// line feeds on the top row. Setting or resetting the region moves the cursor, hence the absolute
// positions and the unknown cursor afterwards. The caller has to Retarget to the moved screen, as
// the cells are not tracked here.
void Painter::ScrollBand(int top, int bottom, int lines, unsigned char attribute) {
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

void Painter::EraseToEnd(int column, unsigned char attribute) {
  MoveTo(rowNumber_, column);
  SetAttribute(attribute, Drawn::kBlanks);
  out_ += EraseToEndOfLineCodes(repertoire_);
  // Brings line_ in step up to the last column, so that a later DrawDifferences compares against
  // the blanks.
  for (int c = column; c <= kScreenColumns; ++c) line_[c] = Cell{' ', attribute};
}

void Painter::Finish() {
  MoveTo(std::min(wanted_->cursorRow, lastRow_), wanted_->cursorColumn);
  SetAttribute(wanted_->attribute);
  if (!lineDrawing_) return;
  // Puts the plain character set back, so that text after this drawing does not come out as lines.
  // A set still unknown is settled here even when no character needed it.
  if (!characterSetKnown_) out_ += PlainCharacterSetCodes();
  else if (shiftedOut_) out_ += kShiftIn;
  characterSetKnown_ = true;
  shiftedOut_ = false;
}

// Whether the attribute at `column` is needed for blanks alone: true when the differing cells are
// blanks up to the first one of another attribute, or up to `limit`. Cells that are already right
// are passed over, since they need no drawing.
inline bool Painter::OnlyBlanksFrom(int column, int limit) const {
  const unsigned char attribute = wanted_->At(rowNumber_, column).attribute;
  for (int k = column; k <= limit; ++k) {
    const Cell& cell = wanted_->At(rowNumber_, k);
    if (!Differs(k)) continue;
    if (cell.attribute != attribute) return true;
    if (OnTheLine(cell.character) != ' ') return false;
  }
  return true;
}

inline void Painter::Reach(int column) {
  if (cursorKnown_ && row_ == rowNumber_ && column_ < column) {
    const int moveCost = MoveCost(rowNumber_, column) + AttributeCost(wanted_->At(rowNumber_, column).attribute);
    // In one colour and with one-byte characters, a gap of three cells is written again for 3
    // bytes, as ESC [3C takes 4; at four cells both cost 4 and the move is taken. Both sides
    // include the colour change for the target cell.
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

inline int Painter::RunLength(int column) const {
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
  // With one byte each, six equal cells are repeated (5 bytes saved for the 4 of ESC [5b), but
  // five are not (4 against 4). With three bytes each, a run of three is enough: 6 against 4.
  return repeats * each > StepCost(Step::kRepeat, repeats) ? length : 1;
}

inline int Painter::CharactersWorthErasing(int column, int limit) const {
  const Cell& cell = wanted_->At(rowNumber_, column);
  if (!abilities_.eraseCharacters || cell.character != ' ') return 0;
  // The run of such blanks, up to its last cell that differs.
  int length = 1;
  for (int k = column + 1; k <= limit && wanted_->At(rowNumber_, k) == cell; ++k)
    if (Differs(k)) length = k - column + 1;
  if (length < 4) return 0;  // CSI n X is at least three bytes
  // The erase leaves the cursor at the start of the run and writing leaves it at the end, so the
  // way to the next difference is part of each price. Ten blanks at the end of the work cost 5
  // bytes erased and 10 written. With a difference right after them, the erase needs ESC [10C as
  // well, and at 10 against 10 they are written.
  const int next = NextDifference(column + length, limit);
  const auto onwards = [&](int from) {
    return next > limit || next == from ? 0 : BestMoveFrom(rowNumber_, from, true, rowNumber_, next).cost;
  };
  const int erase = StepCost(Step::kErase, length) + onwards(column);
  const int write = length * CharacterCost(' ') + onwards(column + length);
  return erase < write ? length : 0;
}

// The price of the next character in the character set now in use, with the one-byte shift where
// it needs the other set. Settling an unknown set and loading line drawing into G1 are not
// counted.
inline int Painter::CharacterCost(unsigned char c) const {
  if (lineDrawing_) {
    if (DecLineDrawingCode(c)) return shiftedOut_ ? 1 : 2;
    if (shiftedOut_ && !SameInDecLineDrawing(OnTheLine(c))) return 2 + Utf8Extra(c);
  }
  return 1 + (utf8_ ? Utf8Extra(c) : 0);
}

// Writes the set changes that `c` needs and returns the byte to send for it. A character that is
// the same in both sets needs none, even while the set is unknown. Otherwise the set is settled
// first, then G1 is loaded once, then the shift goes out; later line characters cost their code
// alone until a plain one shifts back.
inline char Painter::ShiftFor(unsigned char c) {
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

// The cursor has to be on the first cell and the colour already set, since line_ records the cells
// in attribute_. An AVATAR count goes out as one byte, which is why RunLength stops at 255.
inline void Painter::Put(const Cell& cell, int count) {
  if (count > 1 && repertoire_ == Repertoire::kAvatar) {
    out_ += std::string{kAvatarRepeat, static_cast<char>(OnTheLine(cell.character)), static_cast<char>(count)};
  } else {
    const unsigned char character = OnTheLine(cell.character);
    const char drawn = ShiftFor(character);
    out_ += drawn;
    if (count > 1) out_ += AnsiStep(count - 1, 'b');  // while the set that drew it is still in use
    // A line-drawing code is ASCII and adds nothing here.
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

// The bytes for writing the cells from `from` up to, but not including, `to`, and then changing to
// the colour of `to`. Counting stops at `limit`, where the move is no dearer; a gap of that many
// cells gets there at a byte each. A cell that is not Drawable gives `limit` too, so that the
// caller moves past it.
inline int Painter::WriteThroughCost(int from, int to, int limit) const {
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

inline int Painter::AttributeCost(unsigned char to) const {
  return static_cast<int>(AttributeChange(attribute_, to, attributeKnown_).size());
}

inline std::string_view Painter::AttributeChange(unsigned char from, unsigned char to, bool known) const {
  return AttributeChanges::Get().Change(repertoire_, from, to, known);
}

// Writes the change to `to` and tracks whether the foreground has been named. A reset leaves the
// terminal's default foreground, which need not be colour 37. Blanks do not show it, so there the
// 37 is left out to save three bytes, and foregroundNamed_ stays false until a character or
// another colour change brings it.
inline void Painter::SetAttribute(unsigned char to, Drawn drawn, int column, int limit) {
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
    // ESC [0;37;44m becomes ESC [0;44m. A reset to foreground 7 has to contain ;37, since erase
    // throws when find has no match.
    changed.erase(changed.find(";37"), 3);
    foregroundNamed_ = false;
    codes = changed;
  } else if (ansi && drawn == Drawn::kCharacter && !foregroundNamed_) {
    // Names the foreground left out earlier: ESC [44m becomes ESC [37;44m, and where no change was
    // due, a code for 37 alone goes out.
    changed = change.empty() ? SgrCodes("37") : std::string{kEsc, '[', '3', '7', ';'} + std::string(change.substr(2));
    foregroundNamed_ = true;
    codes = changed;
  }
  out_ += codes;
  colourBytes_ += codes.size();
  attribute_ = to;
  attributeKnown_ = true;
}

inline int Painter::MoveCost(int row, int column) const { return BestMove(row, column).cost; }

inline void Painter::MoveTo(int row, int column) {
  out_ += MoveBytes(row, column);
  row_ = row;
  column_ = column;
  cursorKnown_ = true;
}

// Has to equal the length of what StepBytes returns for the same step, or the choices rest on
// wrong prices. AVATAR has no counts for its moves, so each row or column costs two bytes.
inline int Painter::StepCost(Step step, int n) const {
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

inline std::string Painter::StepBytes(Step step, int n) const {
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

inline Painter::Move Painter::BestMove(int row, int column) const {
  return BestMoveFrom(row_, column_, cursorKnown_, row, column);
}

inline Painter::Move Painter::BestMoveFrom(int fromRow, int fromColumn, bool known, int row, int column) const {
  if (known && row == fromRow && column == fromColumn) return Move{};
  // Row 12, column 40 costs 3 + 2 + 3 = 8 bytes, row 5, column 1 costs 4 and the home position 3,
  // as CursorPositionCodes has to write them.
  const int absoluteCost = repertoire_ == Repertoire::kAvatar
                               ? 4
                               : 3 + (row != 1 || column != 1 ? Digits(row) : 0) + (column != 1 ? 1 + Digits(column) : 0);
  Move best{Step::kNone, 0, Step::kNone, 0, true, absoluteCost};
  if (!known) return best;
  const int dr = row - fromRow, dc = column - fromColumn;
  std::array<std::pair<Step, bool>, 2> verticals{};  // the step, and whether it ends in column 1
  int verticalCount = 0;
  if (dr == 0) verticals[verticalCount++] = {Step::kNone, false};
  // Past lowestRelativeRow_ no way down is offered and the absolute move stands. Moves up cannot
  // scroll here and have no such limit.
  if (dr > 0 && row <= lowestRelativeRow_)
    verticals[verticalCount++] = {Step::kLineFeeds, true}, verticals[verticalCount++] = {Step::kDown, false};
  if (dr < 0) verticals[verticalCount++] = {Step::kUp, false};
  for (int v = 0; v < verticalCount; ++v) {
    const Step vertical = verticals[v].first;
    const bool endsInColumnOne = verticals[v].second;
    const int verticalCost = StepCost(vertical, std::abs(dr));
    const auto consider = [&](Step horizontal, int n) {
      const int cost = verticalCost + StepCost(horizontal, n);
      // On equal cost the absolute move, or else the way considered first, is kept. From row 5,
      // column 40 to row 6, column 1, a return and line feed win with 2 bytes against 4.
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

inline std::string Painter::MoveBytes(int row, int column) const {
  const Move move = BestMove(row, column);
  if (move.absolute) return CursorPositionCodes(repertoire_, row, column);
  // The rows come first: line feeds end in column 1, and the columns were counted from there.
  return StepBytes(move.vertical, move.rows) + StepBytes(move.horizontal, move.columns);
}

}  // namespace doorkit::render_detail
