#pragma once
// The renderer's model of the caller's terminal, private to the renderer: a Painter follows the
// cursor, the colour, the line wrap and the character set as its bytes leave them, and draws a
// row's differing cells with the cheapest moves, colour changes (SGR, AVATAR), repeats (REP,
// AVATAR ^Y), erases (ECH, EL) and DEC line-drawing shifts that the terminal has, counting the
// bytes as the line carries them. Also the few codes and cell rules the renderer's files share.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "doorkit/render/render.h"
#include "doorkit/render/terminal_abilities.h"
#include "doorkit/screen/screen.h"

namespace doorkit::render_detail {

inline constexpr char kEsc = '\x1b';
inline constexpr char kAvatarLead = '\x16';  // ^V
inline constexpr char kShiftIn = '\x0f';     // SI: G0 draws

inline constexpr unsigned char kPlainBlank = 0x07;  // grey on black, what SGR 0 and a plain erase give

// Control characters (below 32, and 127) are codes on the line: cells holding them are drawn
// as spaces.
inline bool Drawable(unsigned char c) { return c >= 0x20 && c != 0x7F; }
inline unsigned char OnTheLine(unsigned char c) { return Drawable(c) ? c : ' '; }

inline std::string Number(int n) { return std::to_string(n); }
inline std::string SgrCodes(const std::string& codes) { return std::string{kEsc, '['} + codes + 'm'; }

// The terminal as the bytes so far leave it, and the bytes.
class Painter {
 public:
  Painter(const Screen& shown, const Screen& wanted, Repertoire repertoire, RenderStart start);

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
  Painter Fork() const;
  // Goes on as `trial` went, after Fork.
  void Adopt(const Painter& trial);

  // The screen as the terminal shows it before any row is drawn: the shown one, or blanks after
  // a clear.
  Screen StartingScreen() const;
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

  void SetLineWrap(bool on);

  // The whole screen becomes blanks in `attribute`.
  void ClearScreen(unsigned char attribute);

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
  void DrawDifferences(int from, int limit);

  // Moves rows `top` to `bottom` up by `lines` (down when negative) with a scrolling region:
  // the rows freed become blanks in `attribute`. The cursor is unknown afterwards, as terminals
  // home it when the region is set and again when it is reset.
  void ScrollBand(int top, int bottom, int lines, unsigned char attribute);

  // Erases from `column` to the end of the row in `attribute`.
  void EraseToEnd(int column, unsigned char attribute);

  // Leaves the cursor and the attribute as wanted, and ASCII shifted in: what comes after the
  // frame (the BBS's own text after the door among it) is drawn as it is meant.
  void Finish();

 private:
  // A copy of `other` without its bytes.
  Painter(const Painter& other, int /*withoutBytes*/);

  // The helpers marked inline serve painter.cpp alone, which defines them: the renderer weighs
  // them for every cell it considers, and inline lets the compiler fold them into their callers
  // (out of line they cost an eighth more processor time per frame).

  // Whether the cells to draw in the colour of `column` from there on in the row, up to one in
  // another colour, are blanks.
  inline bool OnlyBlanksFrom(int column, int limit) const;

  // Brings the cursor to `column` of the current row to draw there: by a move, or by writing the
  // cells on the way again as they are wanted, where that is cheaper.
  inline void Reach(int column);

  // Cells from `column` on that equal it, as far as one AVATAR repeat may draw them.
  // On ANSI terminals with REP: a character and CSI n b, where that is cheaper.
  inline int RunLength(int column) const;

  // With ECH: how many blanks from `column` on (the cursor's) an erase of characters makes
  // right more cheaply than writing them; 0 where writing is cheaper.
  inline int CharactersWorthErasing(int column, int limit) const;

  // The bytes of drawing `c` next: with the line-drawing set, a line piece costs one byte in
  // it and one more to shift to it, and a character the set changes one more to shift back.
  inline int CharacterCost(unsigned char c) const;

  // Shifts to the line-drawing set before a line piece and back to ASCII before a character
  // the set changes; none of it for those it leaves as they are, such as spaces and digits.
  // Returns the byte that draws `c` then.
  inline char ShiftFor(unsigned char c);

  // Writes `count` copies of a cell at the cursor.
  inline void Put(const Cell& cell, int count);

  // The bytes of writing the cells from `from` up to `to` as they are, and the colour of `to`;
  // counting stops once `limit` is reached.
  inline int WriteThroughCost(int from, int to, int limit) const;

  inline int AttributeCost(unsigned char to) const;
  inline std::string_view AttributeChange(unsigned char from, unsigned char to, bool known) const;
  // What is drawn in a colour made current: characters, blanks (erased ones, or those from a
  // blank cell on to the next cell in another colour in its row).
  enum class Drawn { kCharacter, kBlanks, kBlanksFrom };

  // Makes `to` current. A reset names both colours, for terminals whose own are dark on light,
  // but where only blanks follow it leaves a grey foreground out, as a blank shows none: the
  // first other character drawn in it names it then.
  inline void SetAttribute(unsigned char to, Drawn drawn = Drawn::kCharacter, int column = 0, int limit = 0);

  inline int MoveCost(int row, int column) const;

  inline void MoveTo(int row, int column);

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

  inline int StepCost(Step step, int n) const;

  inline std::string StepBytes(Step step, int n) const;

  // The cheapest way from the cursor to (row, column): absolute, or a vertical step followed
  // by a horizontal one. Line feeds go only after a carriage return (CR LF, the row end every
  // terminal and BBS layer takes alike), as terminals differ on the column a bare one leaves.
  // Rows below those every terminal has are reached by absolute moves while the terminal's
  // height is not known.
  inline Move BestMove(int row, int column) const;
  inline Move BestMoveFrom(int fromRow, int fromColumn, bool known, int row, int column) const;

  inline std::string MoveBytes(int row, int column) const;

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

}  // namespace doorkit::render_detail
