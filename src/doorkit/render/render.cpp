#include "doorkit/render/render.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string_view>

namespace doorkit {
namespace {

// PC colour number to ANSI colour number.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr char kEsc = '\x1b';
constexpr char kAvatarLead = '\x16';    // ^V
constexpr char kAvatarRepeat = '\x19';  // ^Y
constexpr int kMaxAvatarRepeat = 255;

constexpr unsigned char kPlainBlank = 0x07;  // grey on black, what SGR 0 and a plain erase give

bool Drawable(unsigned char c) { return c >= 0x20 && c != 0x7F; }
unsigned char OnTheLine(unsigned char c) { return Drawable(c) ? c : ' '; }
bool IsLastCell(int row, int column) { return row == kScreenRows && column == kScreenColumns; }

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

// The cheapest SGR change; with the start unknown only a reset is sure.
std::string AnsiAttribute(unsigned char from, unsigned char to, bool fromKnown) {
  const auto fg = [](unsigned char a) { return a & 0x07; };
  const auto bg = [](unsigned char a) { return (a >> 4) & 0x07; };
  const bool toBright = to & 0x08, toBlink = to & 0x80;
  std::string reset = "0";
  if (toBright) reset += ";1";
  if (toBlink) reset += ";5";
  if (fg(to) != 7) reset += ";" + Number(30 + kAnsiColour[fg(to)]);
  if (bg(to) != 0) reset += ";" + Number(40 + kAnsiColour[bg(to)]);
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
        smallerTerminal_(start.smallerTerminal) {}

  // Whether an erase in `attribute` leaves the terminal as the screen wants it: on a wider
  // terminal only a black background does, as the erase reaches beyond column 80; on a smaller
  // one only grey on black, the blanks where it has no room.
  bool ErasesCleanlyIn(unsigned char attribute) const {
    if (smallerTerminal_) return attribute == kPlainBlank;
    return !widerTerminal_ || (attribute & 0x70) == 0;
  }

  const std::string& bytes() const { return out_; }
  std::size_t size() const { return out_.size(); }

  // A copy of the state with no bytes yet, to try one way of going on.
  Painter Fork() const {
    Painter fork(*this, 0);
    return fork;
  }
  // Goes on as `trial` went, after Fork.
  void Adopt(const Painter& trial) {
    std::string bytes = std::move(out_);
    bytes += trial.out_;
    *this = Painter(trial, 0);
    out_ = std::move(bytes);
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
      SetAttribute(attribute);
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
  // Whether the last cell of the screen, once right, would be made wrong.
  bool LastCellSpoiled() const {
    return rowNumber_ == kScreenRows && line_[kScreenColumns] != wanted_->At(kScreenRows, kScreenColumns) &&
           shown_->At(kScreenRows, kScreenColumns) == wanted_->At(kScreenRows, kScreenColumns) && !cleared_;
  }

  // Draws the differing cells of columns `from` to `limit` of the current row.
  void DrawDifferences(int from, int limit) {
    for (int c = NextDifference(from, limit); c <= limit; c = NextDifference(c, limit)) {
      Reach(c);
      const Cell& cell = wanted_->At(rowNumber_, c);
      SetAttribute(cell.attribute);
      const int run = RunLength(c);
      Put(cell, run);
      c += run;
    }
  }

  // Erases from `column` to the end of the row in `attribute`.
  void EraseToEnd(int column, unsigned char attribute) {
    MoveTo(rowNumber_, column);
    SetAttribute(attribute);
    out_ += EraseToEndOfLineCodes(repertoire_);
    for (int c = column; c <= kScreenColumns; ++c) line_[c] = Cell{' ', attribute};
  }

  // Leaves the cursor and the attribute as wanted.
  void Finish() {
    MoveTo(wanted_->cursorRow, wanted_->cursorColumn);
    SetAttribute(wanted_->attribute);
  }

 private:
  Painter(const Painter& other, int /*withoutBytes*/)
      : shown_(other.shown_), wanted_(other.wanted_), repertoire_(other.repertoire_), row_(other.row_),
        column_(other.column_), cursorKnown_(other.cursorKnown_),
        attribute_(other.attribute_), attributeKnown_(other.attributeKnown_), lineWrap_(other.lineWrap_),
        widerTerminal_(other.widerTerminal_), smallerTerminal_(other.smallerTerminal_),
        cleared_(other.cleared_), clearCell_(other.clearCell_), rowNumber_(other.rowNumber_), line_(other.line_) {}

  // Brings the cursor to `column` of the current row to draw there: by a move, or by writing the
  // cells on the way again as they are wanted, where that is cheaper.
  void Reach(int column) {
    if (cursorKnown_ && row_ == rowNumber_ && column_ < column) {
      const int moveCost = MoveCost(rowNumber_, column) + AttributeCost(wanted_->At(rowNumber_, column).attribute);
      if (WriteThroughCost(column_, column, moveCost) < moveCost) {
        for (int k = column_; k < column; ++k) {
          SetAttribute(wanted_->At(rowNumber_, k).attribute);
          Put(wanted_->At(rowNumber_, k), 1);
        }
        return;
      }
    }
    MoveTo(rowNumber_, column);
  }

  // Cells from `column` on that equal it, as far as one AVATAR repeat may draw them.
  int RunLength(int column) const {
    if (repertoire_ != Repertoire::kAvatar) return 1;
    const Cell& cell = wanted_->At(rowNumber_, column);
    int length = 1;
    while (column + length <= kScreenColumns && length < kMaxAvatarRepeat && !IsLastCell(rowNumber_, column + length) &&
           wanted_->At(rowNumber_, column + length) == cell)
      ++length;
    return length >= 4 ? length : 1;  // ^Y c n is three bytes
  }

  // Writes `count` copies of a cell at the cursor.
  void Put(const Cell& cell, int count) {
    const auto character = static_cast<char>(OnTheLine(cell.character));
    if (count > 1) out_ += std::string{kAvatarRepeat, character, static_cast<char>(count)};
    else out_ += character;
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
      cost += static_cast<int>(AttributeChange(attribute, cell.attribute, true).size()) + 1;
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
  void SetAttribute(unsigned char to) {
    out_ += AttributeChange(attribute_, to, attributeKnown_);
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
  enum class Step { kNone, kLineFeeds, kDown, kUp, kReturn, kForward, kBackspaces, kBack };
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
    }
    return {};
  }

  std::string AbsoluteMove(int row, int column) const { return CursorPositionCodes(repertoire_, row, column); }

  // The cheapest way from the cursor to (row, column): absolute, or a vertical step followed
  // by a horizontal one. Line feeds go only after a carriage return (CR LF, the row end every
  // terminal and BBS layer takes alike), as terminals differ on the column a bare one leaves.
  Move BestMove(int row, int column) const {
    if (cursorKnown_ && row == row_ && column == column_) return Move{};
    const int absoluteCost = repertoire_ == Repertoire::kAvatar
                                 ? 4
                                 : 3 + (row != 1 || column != 1 ? Digits(row) : 0) + (column != 1 ? 1 + Digits(column) : 0);
    Move best{Step::kNone, 0, Step::kNone, 0, true, absoluteCost};
    if (!cursorKnown_) return best;
    const int dr = row - row_, dc = column - column_;
    std::array<std::pair<Step, bool>, 2> verticals{};  // the step, and whether it ends in column 1
    int verticalCount = 0;
    if (dr == 0) verticals[verticalCount++] = {Step::kNone, false};
    if (dr > 0) verticals[verticalCount++] = {Step::kLineFeeds, true}, verticals[verticalCount++] = {Step::kDown, false};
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
  if (lastDifference == 0) return;
  Painter best = painter.Fork();
  best.DrawDifferences(1, kScreenColumns);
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
    if (trial.LastCellSpoiled()) continue;
    trial.DrawDifferences(k, kScreenColumns);
    if (trial.size() < best.size()) best = trial;
  }
  painter.Adopt(best);
}

Painter Draw(Painter painter, const Screen& wanted, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) DrawRow(painter, wanted, row);
  painter.Finish();
  return painter;
}

// Runs of other colours this short among the cells of a layer are written in the layer's colour
// as stand-ins (a byte each) rather than stepped over with a move.
constexpr int kLongestStandIn = 4;

// The first pass of a layered drawing: `wanted` in the cells that differ from `before` and have
// the colour `layer`; short runs of other differing cells between them as stand-ins in `layer`;
// everything else as it is.
Screen LayerOf(const Screen& before, const Screen& wanted, unsigned char layer, int firstRow, int lastRow) {
  Screen pass = before;
  for (int row = firstRow; row <= lastRow; ++row) {
    const auto differs = [&](int c) { return !IsLastCell(row, c) && before.At(row, c) != wanted.At(row, c); };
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
                    const std::vector<unsigned char>& layers) {
  Screen before = painter.StartingScreen();
  for (const unsigned char layer : layers) {
    const Screen pass = LayerOf(before, wanted, layer, firstRow, lastRow);
    painter.Retarget(pass);
    Screen after = before;
    for (int row = firstRow; row <= lastRow; ++row) {
      DrawRow(painter, pass, row);
      painter.CopyRowInto(after);
    }
    before = after;
    painter.Retarget(wanted, &before);
  }
  return Draw(painter, wanted, firstRow, lastRow);
}

// The cheapest of drawing row by row and drawing in layers of the commonest colours.
Painter DrawCheapest(const Painter& painter, const Screen& wanted, int firstRow, int lastRow) {
  Painter best = Draw(painter, wanted, firstRow, lastRow);
  const auto colours = CommonestChanges(painter.StartingScreen(), wanted, firstRow, lastRow, 3);
  std::vector<std::vector<unsigned char>> orders;
  for (const unsigned char colour : colours) orders.push_back({colour});
  if (colours.size() >= 2) orders.push_back({colours[0], colours[1]});
  for (const auto& layers : orders)
    if (Painter layered = DrawLayered(painter, wanted, firstRow, lastRow, layers); layered.size() < best.size())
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

}  // namespace

std::string AttributeCodes(unsigned char from, unsigned char to, Repertoire repertoire, bool fromKnown) {
  return repertoire == Repertoire::kAnsi ? AnsiAttribute(from, to, fromKnown) : AvatarAttribute(from, to, fromKnown);
}

std::string ClearScreenCodes(Repertoire repertoire, unsigned char attribute) {
  if (repertoire == Repertoire::kAnsi) return std::string{kEsc, '[', '2', 'J'};
  // ^L homes the cursor but leaves attribute 3 on some terminals: the area clear that follows
  // sets both the cells and the attribute.
  return std::string{'\x0c', kAvatarLead, '\x0c', static_cast<char>(attribute), static_cast<char>(kScreenRows),
                     static_cast<char>(kScreenColumns)};
}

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
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, kScreenRows);
  Painter painter(shown, wanted, repertoire, start);
  painter.SetLineWrap(wanted.lineWrap);
  const auto clearedFirst = [&] {
    Painter cleared = painter;
    cleared.ClearScreen(start.widerTerminal || start.smallerTerminal ? kPlainBlank : CommonBlank(wanted));
    return DrawCheapest(cleared, wanted, 1, kScreenRows);
  };
  if (!start.screenKnown) return clearedFirst().bytes();
  Painter best = DrawCheapest(painter, wanted, firstRow, lastRow);
  if (firstRow == 1 && lastRow == kScreenRows) {
    Painter cleared = clearedFirst();
    if (cleared.size() < best.size()) best = cleared;
  }
  return best.bytes();
}

}  // namespace doorkit
