#pragma once
// The kit's terminal emulation: ANSI (the ANSI.SYS repertoire BBS screens use) and AVATAR/0+,
// fed byte by byte into a Screen. Unknown or malformed sequences are skipped; no input can
// leave the screen invalid. A sequence may be split across Feed calls.
//
// How the model behaves where terminals differ (docs/sequences.md lists every code):
// - Writing column 80 with line wrap on moves the cursor to the next line at once (and
//   scrolls on row 25), as ANSI.SYS and BBS terminals do. With wrap off the cursor stays.
// - ED 2 and FF clear in the current attribute and home the cursor; the attribute stays.
// - Erased and scrolled-in cells take the current attribute.
// - Control characters other than the codes listed are ignored, never drawn.
// - Beyond ANSI.SYS, what most terminals of today have: REP (CSI n b) repeats the last
//   character drawn, ECH (CSI n X) blanks characters, DECSTBM (CSI t;b r) sets the scrolling
//   region in which a line feed on its last row and RI (ESC M) on its first scroll.
// - Character sets: ESC ( 0 and ESC ) 0 put the DEC Special Graphics set into G0 or G1 (ESC ( B
//   or any other set, ASCII again), SO draws from G1 and SI from G0; the set's line pieces and
//   the other characters CP437 has become those CP437 characters (dec_line_drawing.h).
// - PC attributes and SGR: bit 3 (bright foreground) is SGR 1, bit 7 (blink) SGR 5, the low
//   three bits of each colour map to SGR 30-37 / 40-47 in ANSI colour order. SGR 7 shows the
//   foreground and background swapped (brightness stays with the foreground, blink with the
//   cell); SGR 8 shows the foreground in the background colour. The cell attribute is what is
//   shown, so Screen::attribute is always the attribute the next character gets.
#include <array>
#include <cstdint>
#include <string_view>

#include "doorkit/screen/screen.h"

namespace doorkit {

// Told of what a stream carries besides the screen's contents, at the moment the emulation
// meets it.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  // The whole screen is about to move up one line (a line feed or a wrap on row 25).
  virtual void BeforeScroll() = 0;
  // A bell (BEL outside any sequence).
  virtual void Bell() = 0;
};

class Emulator {
 public:
  explicit Emulator(Screen& screen);
  void set_observer(StreamObserver* observer) { observer_ = observer; }
  void Feed(std::string_view bytes);
  // Feeds `bytes` up to and including the first erase of the whole screen (ED 2) among them;
  // returns how many it took (all of them when there is none). ScreenErased() tells which.
  std::size_t FeedThroughScreenErase(std::string_view bytes);
  // Whether the last byte fed ended an ED 2.
  bool ScreenErased() const { return screenErased_; }
  Screen& screen() { return *screen_; }

  // Whether every terminal that got the same bytes has its cursor where the model has it.
  // False after ED 2 (some terminals do not home the cursor) and after a move following a
  // write into column 80 (terminals that defer the wrap differ); true again after an absolute
  // move. Redraws start with an absolute move when it is false.
  bool CursorCertain() const { return cursorCertain_ && !wrapPending_; }
  // Whether the SGR state is plain (no reverse or concealed text), so that the colour codes of
  // a redraw mean what they say on the terminal.
  bool AttributePlain() const;
  // Whether the characters drawn now are ASCII's (not the line-drawing set's), and whether G1
  // holds the line-drawing set, for redraws that shift to it.
  bool CharacterSetPlain() const;
  bool LineDrawingInG1() const { return g1LineDrawing_; }

  // Longest parameter list kept; further parameters are ignored. Values are capped at 9999.
  static constexpr int kMaxParameters = 16;
  static constexpr int kMaxParameterValue = 9999;
  // Longest ^V^Y pattern.
  static constexpr int kMaxPattern = 80;

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,        // after ESC
    kCsi,           // after ESC [
    kCsiIgnore,     // a malformed control sequence, skipped up to its final byte
    kDesignation,   // after ESC ( or ESC ), waiting for the character set's name
    kAvatar,        // after ^V, waiting for the command
    kAvatarArgs,    // collecting a ^V command's argument bytes
    kRepeat,        // ^Y, collecting the character and the count
  };

  void Begin();  // before each feed: the screen's state as set from outside is taken up
  void Byte(unsigned char c);
  void Ground(unsigned char c);
  void Print(unsigned char c);
  void Control(unsigned char c);
  void CsiByte(unsigned char c);
  void CsiDispatch(unsigned char final);
  void Sgr();
  void AvatarCommand(unsigned char command);
  void AvatarDispatch();
  void PatternRepeat();

  // Cursor and cell helpers; all keep the screen valid.
  void SyncAttribute();
  void UpdateAttribute();
  void MoveTo(int row, int column);
  void LineFeed();
  void ReverseIndex();
  int Parameter(int index, int fallback) const;
  void Moved();  // a relative move: a pending wrap makes the position uncertain

  Screen* screen_;
  StreamObserver* observer_ = nullptr;
  State state_ = State::kGround;

  // Control sequence being read.
  std::array<int, kMaxParameters> parameters_{};
  int parameterCount_ = 0;
  bool privateMarker_ = false;

  // AVATAR command being read.
  unsigned char avatarCommand_ = 0;
  std::array<unsigned char, kMaxPattern + 8> avatarArgs_{};
  int avatarArgCount_ = 0;
  int avatarArgsNeeded_ = 0;
  bool insertMode_ = false;

  // SGR state behind Screen::attribute.
  int foreground_ = 7;   // 0-7, PC order
  int background_ = 0;   // 0-7, PC order
  bool bright_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  bool concealed_ = false;
  unsigned char shownAttribute_ = 0x07;  // what UpdateAttribute last put in Screen::attribute

  unsigned char lastPrinted_ = 0;  // the character REP repeats (none yet: 0)
  bool g0LineDrawing_ = false;     // G0 and G1 hold the DEC line-drawing set, not ASCII
  bool g1LineDrawing_ = false;
  bool shiftedOut_ = false;        // SO: characters come from G1
  bool designatingG1_ = false;     // the set being named goes to G1
  int regionTop_ = 1;               // the scrolling region (DECSTBM)
  int regionBottom_ = kScreenRows;

  int savedRow_ = 1;
  int savedColumn_ = 1;
  bool savedCertain_ = true;
  bool cursorCertain_ = true;
  bool wrapPending_ = false;  // the last byte wrote column 80 and wrapped
  bool screenErased_ = false;  // the last byte ended an ED 2
};

}  // namespace doorkit
